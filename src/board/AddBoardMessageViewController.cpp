/*
 * A screen for posting a new board message. sendAction lets the compose area prepare the content
 * and photo, then posts them through BoardApi. On the reply it ends the sending state and shows an
 * alert: a failure shows the server's message, while a success offers a button that dismisses the
 * screen and passes on the success block. Every deferred step holds a QPointer, so callbacks
 * arriving after the screen is deleted do nothing.
 */
#include "AddBoardMessageViewController.h"

#include "context/AppContext.h"
#include "gateway/BoardApi.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"

#include <QPointer>

namespace kova::board {

AddBoardMessageViewController::AddBoardMessageViewController(context::AppContext &context,
                                                             QObject *parent)
    : ViewController(parent), m_context(context), m_compose(context)
{
}

void AddBoardMessageViewController::loaded()
{
    setTitle(localized("新增留言"));
}

void AddBoardMessageViewController::closeAction()
{
    m_context.navigator().dismiss();
}

void AddBoardMessageViewController::sendAction()
{
    // When no board id was set, an empty text is sent as the board.
    const QString boardId = m_boardId.value_or(QString());
    QPointer<AddBoardMessageViewController> self(this);
    // The check guards the step that follows the compose area's preparation; the screen may
    // already be gone by then.
    m_compose.prepareToSend([self, boardId](const QString &content, const QString &photo) {
        if (!self)
            return;
        gateway::BoardApi(self->m_context.gateway(), self->m_context.userInfo())
            .addBoardMsg(boardId, content, photo, self, [self](const gateway::Reply<> &reply) {
                const gateway::ApiStatus &status = reply.status;
                // The sending state is ended before either alert, so the compose area leaves it on
                // both outcomes.
                self->m_compose.finishSending();
                const platform::AlertButton::Style plain = platform::AlertButton::Style::Default;
                // Success needs both the success flag and a parsed reply body.
                if (!status.isSuccess || !status.returnJson) {
                    self->m_context.alerts().show({localized("新增失敗"),
                                                   status.message,
                                                   {{localized("確定"), plain, {}}},
                                                   std::nullopt});
                    return;
                }
                // The navigator outlives this screen; the callback is taken out first
                // because dismissing deletes the screen.
                platform::Navigator *navigator = &self->m_context.navigator();
                // The block is copied, so it survives the screen's deletion at dismiss.
                std::function<void()> success = self->m_successBlock;
                self->m_context.alerts().show({localized("新增成功"),
                                               QString(),
                                               {{localized("確定"), plain,
                                                 [self, navigator, success](const QString &) {
                                                     if (!self)
                                                         return;
                                                     // The copied success block is handed to dismiss,
                                                     // together with the navigator pointer taken above.
                                                     navigator->dismiss(success);
                                                 }}},
                                               std::nullopt});
            });
    });
}

} // namespace kova::board
