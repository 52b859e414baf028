// Contract orders with the test platform and scripted gateway answers: the contract
// list, the items, the entry dialog's checks, the side-panel cart and editing an order
// in it.
#include "OrderFlow.h"
#include "context/SelectDataViewController.h"
#include "model/Numbers.h"
#include "order/CartViewController.h"
#include "order/ContractItemsViewController.h"
#include "order/ContractViewController.h"
#include "order/EditOrderViewController.h"
#include "order/EnterNewAmountViewController.h"
#include "order/EnterOrderInfoViewController.h"
#include "order/OrderConfirmViewController.h"

#include <QAbstractItemModelTester>
#include <QTest>

using namespace kova;
using namespace kova::test;

namespace {

// Unwraps a view model into its row maps. The static_cast does no check, so callers must pass a
// platform::RowsModel; every model given here comes from a controller's rows().
QList<QVariantMap> rowsOf(QAbstractItemModel *model)
{
    return static_cast<platform::RowsModel *>(model)->rows();
}

// Collects one role from all rows as text, in row order. A row without the role adds an empty
// string, because an invalid QVariant converts to "", which is how the tests see blank cells such
// as a missing delivery text.
QStringList column(QAbstractItemModel *model, const QString &role)
{
    QStringList out;
    for (const QVariantMap &r : rowsOf(model))
        out << r.value(role).toString();
    return out;
}

// Builds one line of the contract-list reply. Several lines may share a vbeln, one per material,
// so the list screen has to collapse them. auarth and the customer are fixed, so only the number,
// the type and the material differ between lines.
QJsonObject contractLine(const char *vbeln, const char *auart, const char *matnr)
{
    return {{"vbeln", vbeln},   {"auart", auart}, {"auarth", "ZKOR"}, {"vkorg", "1100"},
            {"kunnr", "C0001"}, {"matnr", matnr}, {"maktx", "水泥"},  {"kbetr", 100}};
}

// Builds one item of a contract's item reply. zmeng is the quantity still open on the contract and
// becomes the entry dialog's maximum; kbetr is the unit price; inco1 is the delivery-method code
// that the items screen turns into text.
QJsonObject contractItem(const char *matnr, const char *maktx, double zmeng, double kbetr,
                         const char *inco1)
{
    return {{"matnr", matnr}, {"maktx", maktx},  {"zmeng", zmeng},  {"kbetr", kbetr},
            {"inco1", inco1}, {"inco2", "000"},  {"werks", "1100"}, {"vstel", "V100"},
            {"route", "R01"}, {"zterm", "NT30"}, {"bzirk", "B01"},  {"kunnr", "C0001"}};
}

// Fixture on top of OrderFlow that scripts both contract calls and walks the screens from the
// order-type choice down to the entry dialog. Each open helper builds on the one before it and
// returns null as soon as the expected screen is not on top, so a test's QVERIFY on the result
// catches a broken step.
struct ContractFlow : OrderFlow
{
    // Canned replies: three list lines (K-1 twice, with M-100 and M-200, and K-2 with type ZXX)
    // and two items, one at 30 × 100 with code 02 and one at 12.5 × 352.5 with code 09. Tests may
    // replace either answer before opening screens.
    ContractFlow()
    {
        answer("ZSD_GET_CUST_CONTRACT2",
               ok({{"custContract2List", QJsonArray{contractLine("K-1", "ZK01", "M-100"),
                                                    contractLine("K-2", "ZXX", "M-300"),
                                                    contractLine("K-1", "ZK01", "M-200")}}}));
        answer("ZSD_GET_CUST_CONTRACT1",
               ok({{"custContract1List",
                    QJsonArray{contractItem("M-100", "水泥50kg", 30, 100, "02"),
                               contractItem("M-200", "水泥袋裝", 12.5, 352.5, "09")}}}));
    }

    // Chooses contract ordering, then picks the customer row. settle() lets the credit and
    // contract requests answer before the list screen is read.
    order::ContractViewController *openContracts(int customerRow = 0)
    {
        order::ChooseOrderTypeViewController *types = openOrderTypes();
        if (!types)
            return nullptr;
        types->contractOrderAction();
        auto *pick = qobject_cast<context::SelectDataViewController *>(app.navigator.top());
        if (!pick)
            return nullptr;
        pick->selectRow(customerRow);
        settle();
        return qobject_cast<order::ContractViewController *>(app.navigator.top());
    }
    // Always opens the contract list for customer row 0, then selects the contract row and waits
    // for the item request.
    order::ContractItemsViewController *openItems(int contractRow = 0)
    {
        order::ContractViewController *contracts = openContracts();
        if (!contracts)
            return nullptr;
        contracts->selectRow(contractRow);
        settle();
        return qobject_cast<order::ContractItemsViewController *>(app.navigator.top());
    }
    // Always goes through contract row 0 (K-1), so every entry dialog built here works on K-1's
    // items.
    order::EnterOrderInfoViewController *openEntry(int itemRow = 0)
    {
        order::ContractItemsViewController *items = openItems();
        if (!items)
            return nullptr;
        items->selectRow(itemRow);
        settle();
        return qobject_cast<order::EnterOrderInfoViewController *>(app.navigator.top());
    }
    // The cart panel belongs to the contract list controller, so the visible stack is searched for
    // that controller. With no contract list visible the result is null.
    order::CartViewController *cart() const
    {
        for (auto *vc : app.navigator.visibleStack())
            if (auto *c = qobject_cast<order::ContractViewController *>(vc))
                return c->orderCart();
        return nullptr;
    }
    // What a person enters in the dialog; an empty transport leaves it unpicked.
    void fill(order::EnterOrderInfoViewController *entry, bool transport, const QString &quantity,
              const QString &place, int copies = 1)
    {
        // The transport wheel is filled only once its list request has answered, so settle() must
        // come before the pick; row 1 is the transport that the later checks expect by name.
        if (transport) {
            entry->orderTypeAction();
            settle(); // the list comes
            app.pickers.pick(1);
        }
        entry->quantityEdited(quantity);
        entry->placeEdited(place);
        // The copies wheel counts from one copy, so wheel row copies - 1 gives copies. With the
        // default of one copy the wheel is never opened.
        if (copies != 1) {
            entry->copyOrderAction();
            app.pickers.pick(copies - 1);
        }
    }
    // A cart order as the entry dialog makes it.
    static model::Order cartOrder(float price, float quantity, int pages, double zmeng = 30)
    {
        // kbetr and price both take the price. In these tests an order's value comes out as price
        // × quantity × pages, so cartOrder(40, 3, 3) is worth 360 and cartOrder(x, 1, 1) is worth
        // exactly x.
        model::Order o;
        o.orderCustomer.kunnr = "C0001";
        o.contract2.vbeln = "K-1";
        o.orderItem.matnr = "M-100";
        o.orderItem.maktx = "水泥50kg";
        o.orderItem.kbetr = price;
        o.orderItem.price = price;
        o.orderItem.orderNumber = quantity;
        o.orderItem.zmeng = zmeng;
        o.orderItem.inco1Bezei = "工廠交貨";
        o.inco1 = {"01", "工廠交貨"};
        o.transport = {"T1", "自備車"};
        o.ysdd = "工地";
        o.transportRemark = "早班";
        o.orderPage = pages;
        return o;
    }
};

} // namespace

// Each slot builds its own ContractFlow, so no state carries over between tests; each _data slot
// feeds the table-driven slot of the same name.
class TestContractOrder : public QObject
{
    Q_OBJECT

private slots:
    void contractListAskedForToday();
    void contractReplies_data();
    void contractReplies();
    void closingAsksOnlyWithAFullCart();
    void itemsOfAContract();
    void itemReplies_data();
    void itemReplies();
    void entryDialogChecks_data();
    void entryDialogChecks();
    void entryDialogFields();
    void cartTotalsAndDelete();
    void cartDeleteCanBeUndone();
    void cartFollowsTheStoreAndSubmits();
    void editRows_data();
    void editRows();
    void editCredit_data();
    void editCredit();
};

void TestContractOrder::contractListAskedForToday()
{
    ContractFlow flow;
    order::ContractViewController *contracts = flow.openContracts();
    QVERIFY(contracts);
    // The model tester watches the rows model's signals and indexes for the rest of the test and
    // fails it through QtTest on any inconsistency.
    QAbstractItemModelTester tester(contracts->rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Credit first, then the contracts of that customer valid on the device's date.
    QCOMPARE(flow.requests("ZBAPI_GET_CUSTOMER_CREDIT"), 1);
    // The whole body is compared, so an extra, missing or renamed key fails the test; pAuart "*"
    // asks for all contract types of the chosen customer.
    const auto *sent = flow.lastRequest("ZSD_GET_CUST_CONTRACT2");
    QVERIFY(sent);
    QCOMPARE(
        sent->body(),
        (QJsonObject{
            {"userID", "E10001"}, {"pAuart", "*"}, {"pGueen", "2026/12/12"}, {"pKunnr", "C0001"}}));
    QCOMPARE(contracts->customNameText(), QString("客戶:台北建設"));
    QCOMPARE(contracts->creditsText(), model::currencyText(5000));
    // K-1, K-2, K-1: two rows in order of first appearance, each its first line; a
    // contract type without an order type keeps the name it came with (none).
    QCOMPARE(column(contracts->rows(), "vbeln"), (QStringList{"K-1", "K-2"}));
    QCOMPARE(column(contracts->rows(), "typeText"), (QStringList{"合約訂單\nZK01", "\nZXX"}));
    // The first line of each contract is the one kept, so K-1 is represented by M-100, not by the
    // later M-200 line.
    QCOMPARE(contracts->filterContractsArray().first().matnr, QString("M-100"));
    QVERIFY(!contracts->emptyShown());

    // Back from the items: same rows, nothing asked again.
    contracts->selectRow(1);
    flow.settle();
    flow.app.navigator.pop();
    flow.settle();
    QCOMPARE(flow.requests("ZSD_GET_CUST_CONTRACT2"), 1);
    QCOMPARE(flow.app.navigator.top(), contracts);
}

void TestContractOrder::contractReplies_data()
{
    // Each row replaces one gateway answer and expects either an alert with that title or the
    // contract numbers that the list then shows.
    QTest::addColumn<QString>("api");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("alertTitle"); // empty: none, the list shows
    QTest::addColumn<QStringList>("numbers");

    // OrderFlow::ok can be called through a plain pointer here, so it needs no fixture instance;
    // it wraps a payload in a successful reply.
    const auto ok = &OrderFlow::ok;
    // A non-success return code; both the credit call and the contract call turn it into an alert.
    const QJsonObject refused{{"returnCode", "99"}, {"returnMsg", "SAP 無回應"}};
    QTest::newRow("credit refused")
        << "ZBAPI_GET_CUSTOMER_CREDIT" << refused << "無法取得信用額度" << QStringList();
    QTest::newRow("contracts refused")
        << "ZSD_GET_CUST_CONTRACT2" << refused << "無法取得合同清單" << QStringList();
    // A reply without the list key counts as an empty list and shows the empty view, not an alert.
    QTest::newRow("no list key") << "ZSD_GET_CUST_CONTRACT2" << ok({}) << "" << QStringList();
    QTest::newRow("empty list") << "ZSD_GET_CUST_CONTRACT2"
                                << ok({{"custContract2List", QJsonArray()}}) << "" << QStringList();
    // A list key holding something other than an array is a failure, unlike a missing key.
    QTest::newRow("list of another type")
        << "ZSD_GET_CUST_CONTRACT2" << ok({{"custContract2List", "K-1"}}) << "無法取得合同清單"
        << QStringList();
    // Entries that are not objects and objects whose vbeln is not a string are dropped one by one,
    // so the rest of the reply still shows; only K-3 survives.
    QTest::newRow("entries of other types")
        << "ZSD_GET_CUST_CONTRACT2"
        << ok({{"custContract2List",
                QJsonArray{1, "K-9", QJsonObject{{"vbeln", 5}}, QJsonObject{{"vbeln", "K-3"}}}}})
        << "" << QStringList{"K-3"};
}

void TestContractOrder::contractReplies()
{
    QFETCH(QString, api);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, alertTitle);
    QFETCH(QStringList, numbers);
    ContractFlow flow;
    flow.answer(api, reply);
    order::ContractViewController *contracts = flow.openContracts();
    QVERIFY(contracts);
    // The progress indicator must be hidden whatever the outcome, failures included.
    QVERIFY(!flow.app.progress.isShown());
    if (alertTitle.isEmpty()) {
        QVERIFY(flow.app.alerts.shown.isEmpty());
        QCOMPARE(column(contracts->rows(), "vbeln"), numbers);
        QCOMPARE(contracts->emptyShown(), numbers.isEmpty());
        return;
    }
    // Exactly one alert on failure; confirming it returns to the order-type screen instead of
    // leaving an empty contract list.
    QCOMPARE(flow.app.alerts.shown.size(), 1);
    QCOMPARE(flow.app.alerts.shown.first().title, alertTitle);
    QVERIFY(flow.app.alerts.tap("確定"));
    flow.settle();
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));
}

void TestContractOrder::closingAsksOnlyWithAFullCart()
{
    ContractFlow flow;
    order::ContractViewController *contracts = flow.openContracts();
    QVERIFY(contracts);
    // A non-empty cart makes closing ask first.
    flow.app.context->cart().setCartOrders({ContractFlow::cartOrder(100, 1, 1)});
    contracts->closeAction();
    QCOMPARE(flow.app.alerts.shown.first().title, QString("離開下單"));
    QCOMPARE(flow.app.alerts.buttonTitles(), (QStringList{"離開", "取消"}));
    // Cancelling leaves the contract list on top and the cart as it was.
    QVERIFY(flow.app.alerts.tap("取消"));
    QCOMPARE(flow.app.navigator.top(), contracts);
    contracts->closeAction();
    QVERIFY(flow.app.alerts.tap("離開"));
    flow.settle();
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));
    // The order-type screen empties the cart it returns to.
    QVERIFY(flow.app.context->cart().cartOrders().isEmpty());

    // With an empty cart it leaves without asking.
    auto *types = qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top());
    // Enters contract ordering again from the order-type screen; the second close must leave with
    // no alert at all.
    types->contractOrderAction();
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
    flow.settle();
    contracts = qobject_cast<order::ContractViewController *>(flow.app.navigator.top());
    QVERIFY(contracts);
    contracts->closeAction();
    flow.settle();
    QVERIFY(flow.app.alerts.shown.isEmpty());
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));
}

void TestContractOrder::itemsOfAContract()
{
    ContractFlow flow;
    order::ContractItemsViewController *items = flow.openItems(0);
    QVERIFY(items);
    // Items are asked for by contract number only; row 0 is K-1.
    QCOMPARE(flow.lastRequest("ZSD_GET_CUST_CONTRACT1")->body(),
             (QJsonObject{{"userID", "E10001"}, {"pVbeln", "K-1"}}));
    QCOMPARE(column(items->rows(), "itemName"),
             (QStringList{"水泥50kg (M-100)", "水泥袋裝 (M-200)"}));
    // A delivery method not in the list keeps the item's (empty) text.
    QCOMPARE(column(items->rows(), "inco1Text"), (QStringList{"送到工地", ""}));
    // Price and remaining amount are shown with one decimal, so 100 reads 100.0 and 12.5 stays
    // 12.5.
    QCOMPARE(column(items->rows(), "priceText"), (QStringList{"100.0", "352.5"}));
    QCOMPARE(column(items->rows(), "amountText"), (QStringList{"30.0", "12.5"}));

    order::CartViewController *cart = flow.cart();
    QVERIFY(cart);
    // Row 1 is M-200, whose 12.5 remaining becomes the dialog's maximum and whose 352.5 is carried
    // into the order as a float price.
    items->selectRow(1);
    flow.settle();
    auto *entry = qobject_cast<order::EnterOrderInfoViewController *>(flow.app.navigator.top());
    QVERIFY(entry);
    const model::Order &o = entry->order();
    QCOMPARE(o.contract2.vbeln, QString("K-1"));
    QCOMPARE(o.contract2.auarth, QString("ZKOR"));
    QCOMPARE(o.orderItem.matnr, QString("M-200"));
    QCOMPARE(o.orderItem.price, 352.5f);
    QCOMPARE(o.orderItem.zmeng, 12.5);
    QCOMPARE(o.orderItem.vstel, QString("V100"));
    QCOMPARE(o.inco2.inco2, QString("000"));
    QCOMPARE(o.orderCustomer.kunnr, QString("C0001"));
    // Compared by pointer: the dialog holds the very cart controller of the contract list, so
    // adding to it updates the panel that is already shown.
    QVERIFY(entry->cartScreen() == cart);
    QCOMPARE(entry->orderMaxText(), QString("(Max:12.5)"));
    // No transport is picked yet, so the title is the fixed prompt text and not a transport name.
    QCOMPARE(entry->transportTitle(), QString("請選擇"));

    // Every appearance reads the items again (their remaining quantity changes).
    entry->closeAction();
    flow.settle();
    QCOMPARE(flow.app.navigator.top(), items);
    // Two requests: one for the first appearance and one for the return from the dialog.
    QCOMPARE(flow.requests("ZSD_GET_CUST_CONTRACT1"), 2);

    // The cart button opens the panel beside the items too.
    items->cartAction();
    QVERIFY(flow.app.navigator.isRightPanelOpen());
}

void TestContractOrder::itemReplies_data()
{
    // A failing reply raises an alert and goes back to the contract list; the row count is checked
    // in every case.
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("alertTitle");
    QTest::addColumn<int>("rows");
    const auto ok = &OrderFlow::ok;
    QTest::newRow("refused") << QJsonObject{{"returnCode", "01"}, {"returnMsg", "合約不存在"}}
                             << "無法取得物料清單" << 0;
    QTest::newRow("list of another type")
        << ok({{"custContract1List", QJsonObject()}}) << "無法取得物料清單" << 0;
    QTest::newRow("empty list") << ok({{"custContract1List", QJsonArray()}}) << "" << 0;
    // An array entry and an object without matnr are skipped; only the complete item becomes a
    // row.
    QTest::newRow("entries without material")
        << ok({{"custContract1List", QJsonArray{QJsonArray(), QJsonObject{{"maktx", "無料號"}},
                                                contractItem("M-100", "水泥", 5, 100, "01")}}})
        << "" << 1;
}

void TestContractOrder::itemReplies()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QString, alertTitle);
    QFETCH(int, rows);
    ContractFlow flow;
    flow.answer("ZSD_GET_CUST_CONTRACT1", reply);
    order::ContractItemsViewController *items = flow.openItems();
    QVERIFY(items);
    QVERIFY(!flow.app.progress.isShown());
    // Checked before the alert is tapped, so a failed reply must leave the items model empty.
    QCOMPARE(items->rows()->rowCount(), rows);
    if (alertTitle.isEmpty()) {
        QVERIFY(flow.app.alerts.shown.isEmpty());
        QCOMPARE(items->emptyShown(), rows == 0);
        return;
    }
    QCOMPARE(flow.app.alerts.shown.first().title, alertTitle);
    QVERIFY(flow.app.alerts.tap("確定"));
    flow.settle();
    QVERIFY(qobject_cast<order::ContractViewController *>(flow.app.navigator.top()));
}

void TestContractOrder::entryDialogChecks_data()
{
    QTest::addColumn<bool>("transport");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("place");
    QTest::addColumn<int>("copies");
    QTest::addColumn<float>("inCart");  // value of an order already in the cart
    QTest::addColumn<QString>("alert"); // empty: added

    // Credit 5000; the item costs 100 and 30 remain on the contract.
    QTest::newRow("first add") << true << "10"
                               << "工地" << 1 << 0.0f << "";
    // Transport, a quantity above 0 and a place are each required; leaving out any one gives the
    // same incomplete-data alert.
    QTest::newRow("no transport") << false << "10"
                                  << "工地" << 1 << 0.0f << "請輸入完整資料";
    QTest::newRow("quantity 0") << true << "0"
                                << "工地" << 1 << 0.0f << "請輸入完整資料";
    QTest::newRow("no quantity") << true << ""
                                 << "工地" << 1 << 0.0f << "請輸入完整資料";
    QTest::newRow("no place") << true << "10"
                              << "" << 1 << 0.0f << "請輸入完整資料";
    // Exactly 30 equals the remaining quantity and passes; 30.001 goes over it by the smallest
    // step the field accepts.
    QTest::newRow("all that remains") << true << "30"
                                      << "工地" << 1 << 0.0f << "";
    QTest::newRow("beyond what remains") << true << "30.001"
                                         << "工地" << 1 << 0.0f << "下單數量超過上限";
    // Five copies of 10 × 100 cost 5000, exactly the credit, and pass; six copies cost 6000 and
    // are refused.
    QTest::newRow("copies up to the credit") << true << "10"
                                             << "工地" << 5 << 0.0f << "";
    QTest::newRow("copies beyond the credit")
        << true << "10"
        << "工地" << 6 << 0.0f << "已超過信用額度，無法在下單";
    // 4000 already in the cart plus 10 × 100 reaches exactly 5000 and passes; a quantity of 10.5
    // makes 5050 and is refused.
    QTest::newRow("second add within") << true << "10"
                                       << "工地" << 1 << 4000.0f << "";
    QTest::newRow("second add beyond") << true << "10.5"
                                       << "工地" << 1 << 4000.0f << "已超過信用額度，無法在下單";
}

void TestContractOrder::entryDialogChecks()
{
    QFETCH(bool, transport);
    QFETCH(QString, quantity);
    QFETCH(QString, place);
    QFETCH(int, copies);
    QFETCH(float, inCart);
    QFETCH(QString, alert);
    ContractFlow flow;
    order::EnterOrderInfoViewController *entry = flow.openEntry(0);
    QVERIFY(entry);
    context::OrderCartStore &cart = flow.app.context->cart();
    // cartOrder(inCart, 1, 1) is worth exactly inCart, so the cart's value starts at that figure.
    if (inCart > 0)
        cart.setCartOrders({ContractFlow::cartOrder(inCart, 1, 1)});
    QCOMPARE(cart.nowOrderValue(), inCart); // the cart panel keeps the value current
    // Taken before the add: a refused add must leave this count unchanged, and an accepted add
    // must raise it by exactly one order.
    const int before = int(cart.cartOrders().size());

    flow.fill(entry, transport, quantity, place, copies);
    entry->addToCartAction();
    flow.settle();
    if (!alert.isEmpty()) {
        QCOMPARE(flow.app.alerts.shown.size(), 1);
        QCOMPARE(flow.app.alerts.shown.first().title, alert);
        QCOMPARE(int(cart.cartOrders().size()), before);
        QCOMPARE(flow.app.navigator.top(), entry);
        return;
    }
    QVERIFY(flow.app.alerts.shown.isEmpty());
    QCOMPARE(int(cart.cartOrders().size()), before + 1);
    const model::Order &added = cart.cartOrders().last();
    QCOMPARE(added.transport.transName, QString("公司車"));
    QCOMPARE(added.ysdd, place);
    // The stored quantity is the parsed text, so "30" or "10" reaches the order as a number.
    QCOMPARE(added.orderItem.orderNumber, model::parseFloat(quantity).value());
    QCOMPARE(added.orderPage, copies);
    QCOMPARE(added.inco1.inco1, QString("02")); // the contract item's delivery method
    // Each copy becomes its own confirm line, so a five-copy add adds five confirm lines while the
    // cart gains only one order.
    QCOMPARE(cart.cartConfirmLines().size(), before + copies);
    QCOMPARE(cart.nowOrderValue(), inCart + added.cartValue());
    // Back on the contract list with the cart open beside it.
    QVERIFY(qobject_cast<order::ContractViewController *>(flow.app.navigator.top()));
    QVERIFY(flow.app.navigator.isRightPanelOpen());
    QCOMPARE(flow.cart()->tableArray().size(), before + 1);
}

void TestContractOrder::entryDialogFields()
{
    ContractFlow flow;
    order::EnterOrderInfoViewController *entry = flow.openEntry(0);
    QVERIFY(entry);
    // K-1's first item has 30 remaining.
    QCOMPARE(entry->orderMaxText(), QString("(Max:30.0)"));
    // Quantity: digits and one point with three decimals at most.
    QVERIFY(entry->quantityEdited("12.345"));
    QVERIFY(!entry->quantityEdited("12.3456"));
    QVERIFY(!entry->quantityEdited("12.34.5"));
    QVERIFY(!entry->quantityEdited("12.345e"));
    // Rejected edits leave the field at the last text that was accepted.
    QCOMPARE(entry->quantityText(), QString("12.345"));
    // Back to a plain value, so the add at the end can pass the quantity check.
    QVERIFY(entry->quantityEdited("12"));
    // Remark and place: 15 characters.
    QVERIFY(entry->remarkEdited(QString(15, u'車')));
    QVERIFY(!entry->remarkEdited(QString(16, u'車')));
    QVERIFY(!entry->placeEdited(QString(16, u'地')));
    // The delivery method picked reaches the order.
    QCOMPARE(entry->inco1Title(), QString("送到工地"));
    entry->info1Action();
    flow.settle();
    // The wheel opens on the item's current method, code 02, at row 1; row 0 is code 01.
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 1);
    QVERIFY(flow.app.pickers.pick(0));
    QCOMPARE(entry->inco1Title(), QString("工廠交貨"));
    // A transport and a place are still needed before the add can pass.
    entry->orderTypeAction();
    flow.settle();
    QVERIFY(flow.app.pickers.pick(0));
    entry->placeEdited("工地");
    entry->addToCartAction();
    flow.settle();
    const model::Order &added = flow.app.context->cart().cartOrders().last();
    QCOMPARE(added.inco1.inco1, QString("01"));
    QCOMPARE(added.orderItem.inco1Bezei, QString("工廠交貨"));
    // The picked code also reaches the confirm lines built from the order.
    QCOMPARE(added.createOrderConfirmArray({}).first().inco1, QString("01"));
    // The 15-character remark accepted earlier is kept; the rejected 16-character one never
    // replaced it.
    QCOMPARE(added.transportRemark, QString(15, u'車'));
}

void TestContractOrder::cartTotalsAndDelete()
{
    ContractFlow flow;
    QVERIFY(flow.openContracts());
    order::CartViewController *cart = flow.cart();
    QVERIFY(cart);
    QAbstractItemModelTester tester(cart->rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    context::OrderCartStore &store = flow.app.context->cart();
    // Values are 40 × 3 × 3 = 360 and 100 × 2 × 1 = 200, total 560. allPriceText is price ×
    // quantity only (120 and 200); the copies show separately in pageText.
    store.setCartOrders({ContractFlow::cartOrder(40, 3, 3), ContractFlow::cartOrder(100, 2, 1)});
    QCOMPARE(column(cart->rows(), "priceText"), (QStringList{"單價:40.0", "單價:100.0"}));
    QCOMPARE(column(cart->rows(), "orderNumberText"), (QStringList{" × 3.0", " × 2.0"}));
    QCOMPARE(column(cart->rows(), "allPriceText"), (QStringList{"120.0", "200.0"}));
    // A single copy shows no page text.
    QCOMPARE(column(cart->rows(), "pageText"), (QStringList{" × 3", ""}));
    QCOMPARE(column(cart->rows(), "inco1Text"), (QStringList{"工廠交貨", "工廠交貨"}));
    QCOMPARE(store.nowOrderValue(), 560.0f);
    QCOMPARE(cart->allAmountText(), model::currencyText(560));

    cart->deleteOrder(0);
    QCOMPARE(store.cartOrders().size(), 1);
    // Deleting the three-copy order removes its confirm lines too, leaving the one line of the
    // other order.
    QCOMPARE(store.cartConfirmLines().size(), 1);
    QCOMPARE(store.nowOrderValue(), 200.0f);
    // An index past the end is ignored.
    cart->deleteOrder(5); // nothing there
    QCOMPARE(store.cartOrders().size(), 1);
    cart->deleteOrder(0);
    QVERIFY(store.cartOrders().isEmpty());
    QVERIFY(store.cartConfirmLines().isEmpty());
    QCOMPARE(store.cartConfirmAmount(), 0.0f);
    QCOMPARE(cart->allAmountText(), model::currencyText(0));

    // An empty cart cannot be submitted.
    const int layers = flow.app.navigator.layerCount();
    cart->orderDone();
    QCOMPARE(flow.app.alerts.shown.first().title, QString("沒有物料"));
    QVERIFY(flow.app.alerts.shown.first().message.isEmpty());
    flow.settle();
    QCOMPARE(flow.app.navigator.layerCount(), layers);
}

void TestContractOrder::cartDeleteCanBeUndone()
{
    ContractFlow flow;
    QVERIFY(flow.openContracts());
    order::CartViewController *cart = flow.cart();
    QVERIFY(cart);
    context::OrderCartStore &store = flow.app.context->cart();
    const model::Order a = ContractFlow::cartOrder(40, 3, 3);
    const model::Order b = ContractFlow::cartOrder(100, 2, 1);
    const model::Order c = ContractFlow::cartOrder(50, 1, 1);
    // Values 360, 200 and 50, total 610.
    store.setCartOrders({a, b, c});
    QVERIFY(!cart->undoShown());
    cart->undoDelete(); // nothing deleted yet: nothing happens
    QCOMPARE(store.cartOrders().size(), 3);

    // The middle one goes, and comes back where it was, with the total.
    cart->deleteOrder(1);
    QVERIFY(cart->undoShown());
    QVERIFY(cart->undoText().contains(b.orderItem.maktx));
    // 610 minus b's 200.
    QCOMPARE(store.nowOrderValue(), 410.0f);
    cart->undoDelete();
    QVERIFY(!cart->undoShown());
    // Comparing the whole list shows that b is back at index 1, not appended at the end.
    QCOMPARE(store.cartOrders(), (QList<model::Order>{a, b, c}));
    QCOMPARE(store.nowOrderValue(), 610.0f);
    QCOMPARE(column(cart->rows(), "allPriceText"), (QStringList{"120.0", "200.0", "50.0"}));
    cart->undoDelete(); // once only
    QCOMPARE(store.cartOrders().size(), 3);

    // Only the last deletion is offered back.
    cart->deleteOrder(0);
    cart->deleteOrder(1);
    cart->undoDelete();
    QCOMPARE(store.cartOrders(), (QList<model::Order>{b, c}));

    // A change from elsewhere takes the offer away: there is no place to go back to.
    cart->deleteOrder(0);
    QVERIFY(cart->undoShown());
    // Replacing the cart through the store withdraws the pending undo.
    store.setCartOrders({a});
    QVERIFY(!cart->undoShown());
    cart->undoDelete();
    QCOMPARE(store.cartOrders(), (QList<model::Order>{a}));

    // The offer ends by itself after a few seconds.
    cart->deleteOrder(0);
    QVERIFY(cart->undoShown());
    // Waits up to three undo windows for the offer to lapse; after that, undo does nothing and the
    // cart stays empty.
    QTRY_VERIFY_WITH_TIMEOUT(!cart->undoShown(), order::CartViewController::undoWindowMs * 3);
    cart->undoDelete();
    QVERIFY(store.cartOrders().isEmpty());
}

void TestContractOrder::cartFollowsTheStoreAndSubmits()
{
    ContractFlow flow;
    order::ContractViewController *contracts = flow.openContracts();
    QVERIFY(contracts);
    order::CartViewController *cart = flow.cart();
    context::OrderCartStore &store = flow.app.context->cart();
    const model::Order first = ContractFlow::cartOrder(100, 2, 1);
    const model::Order second = ContractFlow::cartOrder(50, 4, 2);
    // first has one copy and second has two, so three confirm lines are expected at submission.
    store.setCartOrders({first, second});

    // The button counts orders, not copies.
    QCOMPARE(contracts->cartButtonText(), QString("購物車(2)"));
    contracts->cartAction();
    QVERIFY(flow.app.navigator.isRightPanelOpen());
    QCOMPARE(cart->tableArray().size(), 2);
    // SAP places the first line and refuses the copies of the second.
    flow.app.transport.autoReply =
        [&](const ScriptedTransport::Sent &sent) -> std::optional<platform::HttpExchange> {
        if (sent.apiName() != "ZSD_CREATE_EIP_ORDER2")
            return flow.answers.value(sent.apiName());
        QJsonArray results;
        for (const QJsonValue &line : sent.body().value("eipOrder2List").toArray()) {
            const QString seq = line["orderSeq"].toString();
            const bool placed = line["rootSeq"].toString() == first.orderSeq;
            results.append(QJsonObject{{"orderSeq", seq},
                                       {"returnCode", placed ? "S" : "E"},
                                       {"otVbeln", placed ? "0010000099" : ""},
                                       {"returnMsg", placed ? "OK" : "超過合約剩餘數量"}});
        }
        return ScriptedTransport::json(OrderFlow::ok({{"orderList", results}}));
    };
    cart->orderDone();
    // Submitting closes the side panel; QTRY waits because the confirmation screen may be pushed
    // later.
    QVERIFY(!flow.app.navigator.isRightPanelOpen());
    QTRY_VERIFY(qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top()));
    auto *confirm = qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top());
    QCOMPARE(confirm->tableArray().size(), 3);
    confirm->orderAction();
    flow.settle();
    // All three lines, one per copy, go out in a single request.
    QCOMPARE(
        flow.lastRequest("ZSD_CREATE_EIP_ORDER2")->body().value("eipOrder2List").toArray().size(),
        3);
    // The order whose copies failed is what stays; "修改訂單" shows it in the cart again.
    QCOMPARE(store.cartOrders().size(), 1);
    QCOMPARE(store.cartOrders().first().orderSeq, second.orderSeq);
    // The edit-order button returns to the contract list with the panel open, holding only the
    // order that failed.
    confirm->closeAction(order::OrderConfirmViewController::Button::EditOrder);
    flow.settle();
    QCOMPARE(flow.app.navigator.top(), contracts);
    QVERIFY(flow.app.navigator.isRightPanelOpen());
    QCOMPARE(cart->tableArray().size(), 1);
    QCOMPARE(store.nowOrderValue(), second.cartValue());
    // The credit is asked again: placed lines have used some of it.
    QCOMPARE(flow.requests("ZBAPI_GET_CUSTOMER_CREDIT"), 2);
}

void TestContractOrder::editRows_data()
{
    // Each row names an edit-screen row: 3 transport, 4 remark, 5 place, 6 delivery method, 7
    // quantity, 8 price. The input is a wheel row, a text typed into an alert field, or a price
    // typed on its own screen.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("input"); // a wheel row, a field text or a price
    QTest::addColumn<QString>("shown");

    QTest::newRow("transport") << 3 << "1"
                               << "公司車";
    QTest::newRow("remark") << 4 << "上午送達"
                            << "上午送達";
    QTest::newRow("remark emptied") << 4 << ""
                                    << "";
    QTest::newRow("pre-delivery place") << 5 << "新竹工地"
                                        << "新竹工地";
    QTest::newRow("delivery method") << 6 << "1"
                                     << "送到工地";
    QTest::newRow("quantity") << 7 << "12.5"
                              << "12.5";
    // A whole quantity is shown with one decimal, so input 1 reads 1.0, while 12.5 reads as typed.
    QTest::newRow("quantity lowered") << 7 << "1"
                                      << "1.0";
    // The price row shows the amount with the currency sign and one decimal.
    QTest::newRow("price") << 8 << "120"
                           << "¥120.0";
}

void TestContractOrder::editRows()
{
    QFETCH(int, row);
    QFETCH(QString, input);
    QFETCH(QString, shown);
    // Each case runs twice on a fresh fixture, first cancelled and then saved, so the same change
    // is checked under both outcomes.
    for (const bool save : {false, true}) {
        ContractFlow flow;
        QVERIFY(flow.openContracts());
        order::CartViewController *cart = flow.cart();
        context::OrderCartStore &store = flow.app.context->cart();
        const model::Order original = ContractFlow::cartOrder(100, 10, 1);
        // The edited order sits at index 1 behind another order, so a save must replace it in
        // place and leave index 0 alone.
        store.setCartOrders({ContractFlow::cartOrder(50, 1, 1), original});
        const QList<model::Order> before = store.cartOrders();

        cart->selectOrder(1);
        auto *edit = qobject_cast<order::EditOrderViewController *>(flow.app.navigator.top());
        QVERIFY(edit);
        QCOMPARE(edit->title(), QString("訂單編輯"));
        // Only the first three row names and the third value are checked; the rows after them are
        // the editable ones.
        QCOMPARE(column(edit->rows(), "name").mid(0, 3),
                 (QStringList{"合同編號", "物料編號", "物料名稱"}));
        QCOMPARE(column(edit->rows(), "value").at(2), QString("水泥50kg"));
        edit->selectRow(row);
        // The transport and delivery rows load their lists first, so settle() must come before the
        // pick.
        if (row == 3 || row == 6) {
            flow.settle(); // the list comes
            QVERIFY(flow.app.pickers.pick(input.toInt()));
        } else if (row == 8) {
            auto *price =
                qobject_cast<order::EnterNewAmountViewController *>(flow.app.navigator.top());
            QVERIFY(price);
            QVERIFY(price->amountEdited(input));
            price->enterNewAmountAction();
            flow.settle();
        } else {
            // Other text rows open an alert with a field; tapping confirm with the input submits
            // the text.
            QVERIFY(flow.app.alerts.tap("確定", input));
        }
        QVERIFY(flow.app.alerts.shown.isEmpty());
        QCOMPARE(column(edit->rows(), "value").at(row), shown);
        // The screen works on its own order: it already differs from the original while the cart
        // is untouched until a save.
        QVERIFY(edit->order() != original);
        save ? edit->saveEditAction() : edit->close();
        flow.settle();
        // Saved: the cart's order replaced in place; cancelled: nothing changed.
        QCOMPARE(store.cartOrders().size(), 2);
        QCOMPARE(store.cartOrders().first(), before.first());
        // Cancelled keeps the original; saved swaps in the edited order but keeps the original's
        // sequence number.
        QCOMPARE(store.cartOrders().at(1) == original, !save);
        QCOMPARE(store.cartOrders().at(1).orderSeq, original.orderSeq);
        // In both outcomes the cart value must equal a fresh sum over the orders it holds.
        QCOMPARE(store.nowOrderValue(), context::OrderCartStore::ordersValue(store.cartOrders()));
        // The panel shows the cart again once the editing is over.
        QVERIFY(flow.app.navigator.isRightPanelOpen());
    }
}

void TestContractOrder::editCredit_data()
{
    QTest::addColumn<QStringList>("steps"); // "quantity:n", "copies:n", "price:p"
    QTest::addColumn<QString>("alert");     // of the last step; empty: accepted
    QTest::addColumn<float>("value");       // the order's value at the end

    // Credit 6000; the cart holds 3500 besides the order edited (100 × 10, one copy).
    QTest::newRow("quantity up to the credit") << QStringList{"quantity:25"} << "" << 2500.0f;
    QTest::newRow("quantity beyond the credit")
        << QStringList{"quantity:25.01"} << "已超過信用額度，無法在下單" << 1000.0f;
    // 30.001 would break the credit too (3000.1 + 3500), yet the alert expected is the contract
    // limit, so that check comes first.
    QTest::newRow("quantity beyond the contract")
        << QStringList{"quantity:30.001"} << "下單數量超過上限" << 1000.0f;
    QTest::newRow("quantity not a number")
        << QStringList{"quantity:."} << "無法辨識數字" << 1000.0f;
    QTest::newRow("quantity 0") << QStringList{"quantity:0"} << "請輸入完整資料" << 1000.0f;
    // Two copies cost 2000 (total 5500) and pass; three cost 3000 (total 6500) and are refused.
    QTest::newRow("copies within") << QStringList{"copies:2"} << "" << 2000.0f;
    QTest::newRow("copies beyond")
        << QStringList{"copies:3"} << "已超過信用額度，無法在下單" << 1000.0f;
    QTest::newRow("same copies") << QStringList{"copies:1"} << "" << 1000.0f;
    // 251 × 10 = 2510, total 6010, one unit of price over the credit.
    QTest::newRow("price beyond") << QStringList{"price:251"} << "已超過信用額度，無法在下單"
                                  << 1000.0f;
    // Changes before a save add up: each alone would pass.
    QTest::newRow("two raises") << QStringList{"quantity:20", "price:130"}
                                << "已超過信用額度，無法在下單" << 2000.0f;
    // Two copies make 2000; quantity 5 then gives 5 × 100 × 2 = 1000.
    QTest::newRow("raise, then lower") << QStringList{"copies:2", "quantity:5"} << "" << 1000.0f;
}

void TestContractOrder::editCredit()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, alert);
    QFETCH(float, value);
    ContractFlow flow;
    // Raises the credit to 6000 for this test only, replacing the fixture's answer.
    flow.answer("ZBAPI_GET_CUSTOMER_CREDIT",
                OrderFlow::ok({{"custCredit", QJsonObject{{"pOblig", 6000}}}}));
    QVERIFY(flow.openContracts());
    context::OrderCartStore &store = flow.app.context->cart();
    // 3500 + 100 × 10 = 4500 in the cart before any edit.
    store.setCartOrders({ContractFlow::cartOrder(3500, 1, 1), ContractFlow::cartOrder(100, 10, 1)});
    flow.cart()->selectOrder(1);
    auto *edit = qobject_cast<order::EditOrderViewController *>(flow.app.navigator.top());
    QVERIFY(edit);
    for (const QString &step : steps) {
        // section() splits at the first colon: the kind before it, the input after it.
        const QString kind = step.section(':', 0, 0);
        const QString input = step.section(':', 1);
        if (kind == "quantity") {
            edit->selectRow(7);
            QVERIFY(flow.app.alerts.tap("確定", input));
        } else if (kind == "copies") {
            edit->copyOrderAction();
            // The copies wheel offers 30 rows; row n − 1 means n copies.
            QCOMPARE(flow.app.pickers.wheels.last().rows.size(), 30);
            QVERIFY(flow.app.pickers.pick(input.toInt() - 1));
        } else {
            edit->selectRow(8);
            auto *price =
                qobject_cast<order::EnterNewAmountViewController *>(flow.app.navigator.top());
            QVERIFY(price);
            QVERIFY(price->amountEdited(input));
            price->enterNewAmountAction();
            flow.settle();
        }
    }
    // Only the last alert's title is compared, since the earlier steps of a row are expected to
    // pass.
    QCOMPARE(flow.app.alerts.shown.isEmpty() ? QString() : flow.app.alerts.shown.last().title,
             alert);
    QCOMPARE(edit->order().cartValue(), value);
    // The copy count is shown only when two or more copies are set.
    QCOMPARE(edit->copyCountShown(), edit->order().orderPage >= 2);
    // Nothing reaches the cart before a save.
    QCOMPARE(store.cartOrders().at(1).cartValue(), 1000.0f);
}

// Runs the tests without a GUI application; the moc include supplies the metadata for this file's
// Q_OBJECT class and its slots.
QTEST_GUILESS_MAIN(TestContractOrder)
#include "tst_contract_order.moc"
