/*
 * Declares the password-change screen. Its three text properties are written from QML through
 * setters, and all three share the one fieldsChanged signal, so an edit to any field refreshes
 * every binding. changePasswordAction starts the change, and the controller keeps a ProgressHold
 * beside the fields.
 */
#pragma once

#include "platform/ProgressHold.h"
#include "platform/ViewController.h"

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// Old password, new password twice; the gateway receives only their digests.
class ChangePasswordViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("ChangePasswordView.qml")
    Q_PROPERTY(QString oldPassword READ oldPassword WRITE setOldPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY fieldsChanged)
    Q_PROPERTY(QString confirmNewPassword READ confirmNewPassword WRITE setConfirmNewPassword NOTIFY
                   fieldsChanged)

public:
    explicit ChangePasswordViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    QString oldPassword() const { return m_oldPassword; }
    QString newPassword() const { return m_newPassword; }
    QString confirmNewPassword() const { return m_confirmNewPassword; }
    void setOldPassword(const QString &text);
    void setNewPassword(const QString &text);
    void setConfirmNewPassword(const QString &text);

    Q_INVOKABLE void changePasswordAction();

signals:
    void fieldsChanged();

private:
    // Takes the member to write by reference, so one body can serve each of the three fields.
    void setField(QString &field, const QString &text);

    // Held by reference, so the context must outlive the controller.
    context::AppContext &m_context;
    platform::ProgressHold m_busy;
    QString m_oldPassword;
    QString m_newPassword;
    QString m_confirmNewPassword;
};

} // namespace kova::shell
