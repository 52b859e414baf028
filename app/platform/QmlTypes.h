#pragma once

// The C++ types the views see, registered with the Kova QML module from here so that
// the core stays free of QtQml. Screen classes name their base class fully qualified
// (kova::platform::ViewController): the registration finds base classes by the name
// written in the class head, and a base it cannot find hides every inherited member. The type
// compiler and qmllint read these, so a view that calls something a controller lacks fails the lint
// instead of a person's tap.

#include "board/AddBoardMessageViewController.h"
#include "board/BoardListViewController.h"
#include "board/BoardMessageListViewController.h"
#include "board/BoardMessageReplyListViewController.h"
#include "board/BoardViewController.h"
#include "board/ComposeArea.h"
#include "context/SelectDataViewController.h"
#include "history/OrderHistoryDetailViewController.h"
#include "history/OrderHistoryViewController.h"
#include "order/ChoiceMailViewController.h"
#include "order/ChooseOrderTypeViewController.h"
#include "order/ContractViewController.h"
#include "order/EditOrderViewController.h"
#include "order/EditSentMailViewController.h"
#include "order/EnterNewAmountViewController.h"
#include "order/EnterOrderInfoViewController.h"
#include "order/ItemsViewController.h"
#include "order/OrderCarViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/OrderPage1ViewController.h"
#include "order/OrderPage2ViewController.h"
#include "order/SendMailViewController.h"
#include "platform/StackNavigator.h"
#include "platform/ViewController.h"
#include "push/PushListViewController.h"
#include "shell/AboutViewController.h"
#include "shell/ChangePasswordViewController.h"
#include "shell/ContactUsViewController.h"
#include "shell/HomeViewController.h"
#include "shell/LoginViewController.h"
#include "shell/MoreViewController.h"
#include "shell/OrderOverviewViewController.h"
#include "shell/TabbarViewController.h"
#include "shell/MainMenuViewController.h"

#include <QtQml/qqml.h>

class QQmlEngine;
class QJSEngine;

namespace kova::app::qmltypes {

// Screens are made by their controllers' owners and shown by the navigator; QML
// only reads them. The grid menu's own class is named ViewController, so the common
// base goes by ScreenController.
struct ScreenType
{
    Q_GADGET
    QML_FOREIGN(kova::platform::ViewController)
    QML_NAMED_ELEMENT(ScreenController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct LoginType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::LoginViewController)
    QML_NAMED_ELEMENT(LoginViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct TabbarType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::TabbarViewController)
    QML_NAMED_ELEMENT(TabbarViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct EmptyTabType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::EmptyTabViewController)
    QML_NAMED_ELEMENT(EmptyTabViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct HomeType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::HomeViewController)
    QML_NAMED_ELEMENT(HomeViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct GridType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::MainMenuViewController)
    QML_NAMED_ELEMENT(ViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct OverviewType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::OrderOverviewViewController)
    QML_NAMED_ELEMENT(OrderOverviewViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct OrderTypeType
{
    Q_GADGET
    QML_FOREIGN(kova::order::ChooseOrderTypeViewController)
    QML_NAMED_ELEMENT(ChooseOrderTypeViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct SelectDataType
{
    Q_GADGET
    QML_FOREIGN(kova::context::SelectDataViewController)
    QML_NAMED_ELEMENT(SelectDataViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct Page1Type
{
    Q_GADGET
    QML_FOREIGN(kova::order::OrderPage1ViewController)
    QML_NAMED_ELEMENT(OrderPage1ViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct Page2Type
{
    Q_GADGET
    QML_FOREIGN(kova::order::OrderPage2ViewController)
    QML_NAMED_ELEMENT(OrderPage2ViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct AmountType
{
    Q_GADGET
    QML_FOREIGN(kova::order::EnterNewAmountViewController)
    QML_NAMED_ELEMENT(EnterNewAmountViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct ConfirmType
{
    Q_GADGET
    QML_FOREIGN(kova::order::OrderConfirmViewController)
    QML_NAMED_ELEMENT(OrderConfirmViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};

struct HistoryType
{
    Q_GADGET
    QML_FOREIGN(kova::history::OrderHistoryViewController)
    QML_NAMED_ELEMENT(OrderHistoryViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct HistoryDetailType
{
    Q_GADGET
    QML_FOREIGN(kova::history::OrderHistoryDetailViewController)
    QML_NAMED_ELEMENT(OrderHistoryDetailViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};

struct SendMailType
{
    Q_GADGET
    QML_FOREIGN(kova::order::SendMailViewController)
    QML_NAMED_ELEMENT(SendMailViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct EditSentMailType
{
    Q_GADGET
    QML_FOREIGN(kova::order::EditSentMailViewController)
    QML_NAMED_ELEMENT(EditSentMailViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct ChoiceMailType
{
    Q_GADGET
    QML_FOREIGN(kova::order::ChoiceMailViewController)
    QML_NAMED_ELEMENT(ChoiceMailViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct EditOrderType
{
    Q_GADGET
    QML_FOREIGN(kova::order::EditOrderViewController)
    QML_NAMED_ELEMENT(EditOrderViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
// Contract orders and the side-panel cart.
struct ContractType
{
    Q_GADGET
    QML_FOREIGN(kova::order::ContractViewController)
    QML_NAMED_ELEMENT(ContractViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct ItemsType
{
    Q_GADGET
    QML_FOREIGN(kova::order::ItemsViewController)
    QML_NAMED_ELEMENT(ItemsViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct EnterOrderInfoType
{
    Q_GADGET
    QML_FOREIGN(kova::order::EnterOrderInfoViewController)
    QML_NAMED_ELEMENT(EnterOrderInfoViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct OrderCarType
{
    Q_GADGET
    QML_FOREIGN(kova::order::OrderCarViewController)
    QML_NAMED_ELEMENT(OrderCarViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};

struct MoreType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::MoreViewController)
    QML_NAMED_ELEMENT(MoreViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct ChangePasswordType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::ChangePasswordViewController)
    QML_NAMED_ELEMENT(ChangePasswordViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct AboutType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::AboutViewController)
    QML_NAMED_ELEMENT(AboutViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct ContactUsType
{
    Q_GADGET
    QML_FOREIGN(kova::shell::ContactUsViewController)
    QML_NAMED_ELEMENT(ContactUsViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct PushListType
{
    Q_GADGET
    QML_FOREIGN(kova::push::PushListViewController)
    QML_NAMED_ELEMENT(PushListViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};

// Message board.
struct BoardListType
{
    Q_GADGET
    QML_FOREIGN(kova::board::BoardListViewController)
    QML_NAMED_ELEMENT(BoardListViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct BoardType
{
    Q_GADGET
    QML_FOREIGN(kova::board::BoardViewController)
    QML_NAMED_ELEMENT(BoardViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct BoardMessageListType
{
    Q_GADGET
    QML_FOREIGN(kova::board::BoardMessageListViewController)
    QML_NAMED_ELEMENT(BoardMessageListViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct BoardMessageReplyListType
{
    Q_GADGET
    QML_FOREIGN(kova::board::BoardMessageReplyListViewController)
    QML_NAMED_ELEMENT(BoardMessageReplyListViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct AddBoardMessageType
{
    Q_GADGET
    QML_FOREIGN(kova::board::AddBoardMessageViewController)
    QML_NAMED_ELEMENT(AddBoardMessageViewController)
    QML_UNCREATABLE("made by the app, shown by the navigator")
};
struct ComposeAreaType
{
    Q_GADGET
    QML_FOREIGN(kova::board::ComposeArea)
    QML_NAMED_ELEMENT(ComposeArea)
    QML_UNCREATABLE("part of a board screen")
};

// The navigator of the running app, one per engine.
struct NavigatorSingleton
{
    Q_GADGET
    QML_FOREIGN(kova::platform::StackNavigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static kova::platform::StackNavigator *create(QQmlEngine *engine, QJSEngine *);
};

} // namespace kova::app::qmltypes
