#include "BoardScreens.h"

#include "AddBoardMessageViewController.h"
#include "BoardListViewController.h"
#include "BoardMessageListViewController.h"
#include "BoardMessageReplyListViewController.h"
#include "BoardViewController.h"

namespace kova::board {

QList<const QMetaObject *> screenTypes()
{
    return {&AddBoardMessageViewController::staticMetaObject,
            &BoardListViewController::staticMetaObject,
            &BoardMessageListViewController::staticMetaObject,
            &BoardMessageReplyListViewController::staticMetaObject};
}

std::unique_ptr<platform::ViewController> makeBoardRoot(context::AppContext &context)
{
    return std::make_unique<BoardListViewController>(context);
}

} // namespace kova::board
