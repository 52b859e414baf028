#pragma once

#include "ComposeArea.h"
#include "platform/ViewController.h"

#include <functional>
#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::board {

// Writing a new message, with an optional photo, to a board; presented over the tabs.
class AddBoardMessageViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("AddBoardMessageView.qml")
    Q_PROPERTY(kova::board::ComposeArea *compose READ compose CONSTANT)

public:
    explicit AddBoardMessageViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    void setBoardId(const std::optional<QString> &boardId) { m_boardId = boardId; }
    void setSuccessBlock(std::function<void()> block) { m_successBlock = std::move(block); }
    ComposeArea *compose() { return &m_compose; }

    Q_INVOKABLE void sendAction();
    // Leaves without posting.
    Q_INVOKABLE void closeAction();

private:
    context::AppContext &m_context;
    std::optional<QString> m_boardId;
    std::function<void()> m_successBlock;
    ComposeArea m_compose;
};

} // namespace kova::board
