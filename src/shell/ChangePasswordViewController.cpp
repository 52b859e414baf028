/*
 * Collects the old password and the new one twice, checks them on the device, then asks the
 * gateway to change it while the progress indicator is held. A failure is reported in an alert;
 * success shows an alert whose button pops this screen if it is still on top. The three setters
 * share one change signal.
 */
#include "ChangePasswordViewController.h"

#include "context/AppContext.h"
#include "gateway/AccountApi.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QPointer>

namespace kova::shell {

ChangePasswordViewController::ChangePasswordViewController(context::AppContext &context,
                                                           QObject *parent)
    : ViewController(parent), m_context(context), m_busy(context.progress())
{
}

void ChangePasswordViewController::loaded()
{
    setTitle(localized("修改密碼"));
}

// Shared by the three setters: fieldsChanged is emitted only when the text really differs, so a
// view writing back the same text stays quiet.
void ChangePasswordViewController::setField(QString &field, const QString &text)
{
    if (field == text)
        return;
    field = text;
    emit fieldsChanged();
}

void ChangePasswordViewController::setOldPassword(const QString &text)
{
    setField(m_oldPassword, text);
}

void ChangePasswordViewController::setNewPassword(const QString &text)
{
    setField(m_newPassword, text);
}

void ChangePasswordViewController::setConfirmNewPassword(const QString &text)
{
    setField(m_confirmNewPassword, text);
}

void ChangePasswordViewController::changePasswordAction()
{
    // The indicator swallows taps in the app; this covers any other way in.
    if (m_busy.isHeld())
        return;
    // All three must be filled before the match check, so an empty confirmation is reported as
    // missing data rather than a mismatch.
    if (m_oldPassword.isEmpty() || m_newPassword.isEmpty() || m_confirmNewPassword.isEmpty()) {
        m_context.alerts().inform(localized("請輸入完整資料"), QString());
        return;
    }
    if (m_newPassword != m_confirmNewPassword) {
        m_context.alerts().inform(localized("兩次密碼輸入不同"), localized("請重新輸入"));
        return;
    }
    // Held from here until the reply arrives; the isHeld check above refuses a second submission
    // in between.
    m_busy.show();
    QPointer<ChangePasswordViewController> self(this);
    gateway::AccountApi(m_context.gateway(), m_context.userInfo())
        .modAppPwd(m_oldPassword, m_newPassword, this, [self](const gateway::Reply<> &reply) {
            const gateway::ApiStatus &status = reply.status;
            self->m_busy.dismiss();
            context::AppContext &context = self->m_context;
            // Success needs both the success flag and returnJson; otherwise the server's message
            // is shown as the reason.
            if (!status.isSuccess || !status.returnJson) {
                context.alerts().inform(localized("修改失敗"), status.message);
                return;
            }
            platform::Alert done{localized("修改成功"), status.message, {}, {}};
            done.buttons.append(
                {localized("確定"), platform::AlertButton::Style::Default, [self](const QString &) {
                     // Back to the menu, if the screen is still
                     // where the user left it.
                     if (self && self->m_context.navigator().top() == self.data())
                         self->m_context.navigator().pop();
                 }});
            context.alerts().show(done);
        });
}

} // namespace kova::shell
