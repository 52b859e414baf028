#include "ViewTable.h"

#include "board/AddBoardMessageViewController.h"
#include "board/BoardListViewController.h"
#include "board/BoardMessageListViewController.h"
#include "board/BoardMessageReplyListViewController.h"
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
#include "platform/Logging.h"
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

namespace kova::app {

namespace {

struct View
{
    const QMetaObject *type;
    const char *file; // at the Kova module's root
};

template <typename Controller> constexpr View view(const char *file)
{
    return {&Controller::staticMetaObject, file};
}

const View views[] = {
    view<context::SelectDataViewController>("SelectDataView.qml"),

    view<shell::AboutViewController>("AboutView.qml"),
    view<shell::ChangePasswordViewController>("ChangePasswordView.qml"),
    view<shell::ContactUsViewController>("ContactUsView.qml"),
    view<shell::EmptyTabViewController>("EmptyTabView.qml"),
    view<shell::HomeViewController>("HomeView.qml"),
    view<shell::LoginViewController>("LoginView.qml"),
    view<shell::MoreViewController>("MoreView.qml"),
    view<shell::OrderOverviewViewController>("OrderOverviewView.qml"),
    view<shell::TabbarViewController>("TabbarView.qml"),
    view<shell::MainMenuViewController>("MainGridView.qml"),

    view<order::ChoiceMailViewController>("ChoiceMailView.qml"),
    view<order::ChooseOrderTypeViewController>("ChooseOrderTypeView.qml"),
    view<order::ContractViewController>("ContractView.qml"),
    view<order::EditOrderViewController>("EditOrderView.qml"),
    view<order::EditSentMailViewController>("EditSentMailView.qml"),
    view<order::EnterNewAmountViewController>("EnterNewAmountView.qml"),
    view<order::EnterOrderInfoViewController>("EnterOrderInfoView.qml"),
    view<order::ItemsViewController>("ItemsView.qml"),
    view<order::OrderCarViewController>("OrderCarView.qml"),
    view<order::OrderConfirmViewController>("OrderConfirmView.qml"),
    view<order::OrderPage1ViewController>("OrderPage1View.qml"),
    view<order::OrderPage2ViewController>("OrderPage2View.qml"),
    view<order::SendMailViewController>("SendMailView.qml"),

    view<history::OrderHistoryViewController>("OrderHistoryView.qml"),
    view<history::OrderHistoryDetailViewController>("OrderHistoryDetailView.qml"),

    view<board::AddBoardMessageViewController>("AddBoardMessageView.qml"),
    view<board::BoardListViewController>("BoardListView.qml"),
    view<board::BoardMessageListViewController>("BoardMessageListView.qml"),
    view<board::BoardMessageReplyListViewController>("BoardMessageReplyListView.qml"),

    view<push::PushListViewController>("PushListView.qml"),
};

} // namespace

QUrl ViewTable::viewFor(const QMetaObject *type)
{
    // Nearest first: a screen made from another screen's class (a test's stand-in,
    // say) is drawn by that class's view.
    for (; type; type = type->superClass())
        for (const View &entry : views)
            if (entry.type == type)
                return QUrl(QStringLiteral("qrc:/qt/qml/Kova/") + QLatin1String(entry.file));
    return {};
}

QString ViewTable::urlFor(QObject *controller) const
{
    if (!controller)
        return {};
    const QUrl url = viewFor(controller->metaObject());
    if (url.isEmpty())
        qCCritical(lcViews, "no view for the screen controller %s",
                   controller->metaObject()->className());
    return url.toString();
}

} // namespace kova::app
