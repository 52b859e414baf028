/*
 * Drives the order-entry screens end to end through the OrderFlow harness: the order-type screen
 * and customer pick, the order header, the items screen with material, price, quantity and copies,
 * and finally the confirmation layer. Each test builds a fresh OrderFlow whose canned replies, set
 * with answer, refuse or by removing an entry from answers, decide what each server request
 * returns. settle() is called wherever a reply has to arrive before the navigator, alerts,
 * pickers, progress indicator or cart are checked. Data-driven tests pair a _data slot, which
 * declares columns and rows, with a body that reads them through QFETCH.
 */
#include "OrderFlow.h"
#include "context/SelectDataViewController.h"
#include "history/OrderHistoryViewController.h"
#include "model/Numbers.h"
#include "order/EnterNewAmountViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/QuantityFilter.h"
#include "platform/TextEdit.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QTest>

using namespace kova;
using namespace kova::test;
using order::EditType;

// Lets order::EditType be held in a QVariant, so the meta-type system can store and compare it.
Q_DECLARE_METATYPE(kova::order::EditType)

namespace {
// Types `steps` one after another into a field with `filter`, as the view proposes them;
// returns the text the field ends with.
QString typeInto(const std::function<bool(const QString &)> &filter, QString text,
                 const QStringList &steps)
{
    // A refused step leaves text as it was, so later steps are judged against the last accepted
    // text, e.g. "1", "1.", "1.." refused, "1.5" accepted gives "1.5".
    for (const QString &proposed : steps)
        if (filter(proposed))
            text = proposed;
    return text;
}

// The header and the items screen both show order-form rows.
template <typename Screen> QStringList rowValues(const Screen &screen)
{
    // Works for any screen whose formRows() items carry key and subTitle; an empty subtitle still
    // yields an entry such as "transType=", so unfilled rows stay visible in comparisons.
    QStringList out;
    for (const auto &r : screen.formRows())
        out << r.key + "=" + r.subTitle;
    return out;
}

// Looks up the "title" and "detail" roles by name, so the test does not depend on role numbers; a
// missing name makes QHash::key return 0, which is Qt::DisplayRole.
QStringList pickTitles(context::SelectDataViewController *pick)
{
    QStringList out;
    const QAbstractItemModel *rows = pick->rows();
    const QHash<int, QByteArray> roles = rows->roleNames();
    // Each row becomes "title|detail", e.g. "台北建設|客戶編號:C0001", which callers split again on '|'
    // and ':'.
    for (int row = 0; row < rows->rowCount(); ++row)
        out << rows->index(row, 0).data(roles.key("title")).toString() + "|" +
                   rows->index(row, 0).data(roles.key("detail")).toString();
    return out;
}
} // namespace

// QTest runs every private slot as a test function in declaration order; a slot named X_data
// supplies the rows for X.
class TestOrderEntry : public QObject
{
    Q_OBJECT

private slots:
    // Text filters
    void quantityFilter_data();
    void quantityFilter();
    void headerTextLimit_data();
    void headerTextLimit();

    // Order type screen and customer pick
    void customerFilter_data();
    void customerFilter();
    void customerSearchAsTyped_data();
    void customerSearchAsTyped();
    void pickAfterFilterOpensPickedCustomer();
    void customerListLoad_data();
    void customerListLoad();
    void appearanceEmptiesCart();

    // Header
    void headerPreparedFromCustomer();
    void defaultOrderType_data();
    void defaultOrderType();
    void orderTypePickerPreselectsCurrent();
    void headerTextAlerts();
    void pickerWithoutCachedListAlerts();
    void nextValidation_data();
    void nextValidation();
    void appearanceQueryFailures_data();
    void appearanceQueryFailures();
    void reentryDoesNotQueryAgain();

    // Items
    void priceListRequestAndFailure();
    void materialFilter_data();
    void materialFilter();
    void filteredPickSetsPickedMaterial();
    void priceDialog_data();
    void priceDialog();
    void quantityEntry_data();
    void quantityEntry();
    void copiesAskCreditForTheDifference();
    void copyCountRowAndPicker();
    void orderActionReplacesCartAndPresentsConfirmation();
    void confirmationClosuresNavigate();
};

// Each row gives the field's starting text, the texts the view proposes one by one, and the text
// that must remain; the rows show the quantity rule allows ASCII digits and one point with at most
// three decimals, and no sign.
void TestOrderEntry::quantityFilter_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("result");
    QTest::newRow("four decimals stop at three")
        << "" << QStringList{"1", "1.", "1.2", "1.23", "1.234", "1.2345"} << "1.234";
    QTest::newRow("second point refused")
        << "" << QStringList{"1", "1.", "1..", "1.5", "1.5."} << "1.5";
    QTest::newRow("letters refused") << "" << QStringList{"1", "1a", "1e", "1-", "12"} << "12";
    QTest::newRow("sign refused") << "" << QStringList{"-", "+", "5"} << "5";
    // A full-width digit is refused even though it is a digit, so only ASCII digits pass.
    QTest::newRow("full-width digit refused") << "" << QStringList{"１", "1"} << "1";
    // Shrinking edits pass even from a start that already has four decimals, so the user can
    // always delete back to an empty field.
    QTest::newRow("deleting always possible") << "1.2345" << QStringList{"1.234", "1.23", ""} << "";
    QTest::newRow("digits before the point unlimited")
        << "1.234" << QStringList{"91.234", "991.234"} << "991.234";
    QTest::newRow("insertion after three decimals refused")
        << "0.5" << QStringList{"0.50", "0.500", "0.5000"} << "0.500";
    // "12abc" and "12.3456" are refused as a whole rather than trimmed, so the field keeps "12"
    // until the valid "12.345" arrives.
    QTest::newRow("paste of a bad text refused whole")
        << "12" << QStringList{"12abc", "12.3456", "12.345"} << "12.345";
    // Proposing the same text, dropping the point and adding it back are each accepted, ending on
    // "1.5".
    QTest::newRow("point replacing the point") << "1.5" << QStringList{"1.5", "15", "1.5"} << "1.5";
}

void TestOrderEntry::quantityFilter()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    // The filter is built from the start text and the quantity rule; typeInto then feeds it each
    // proposed text.
    QCOMPARE(typeInto(platform::editFilter(start, order::acceptQuantityEdit), start, steps),
             result);
}

void TestOrderEntry::headerTextLimit_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("result");
    // Fifteen characters, the header text limit the rows below rely on.
    const QString fifteen = QString("一二三四五六七八九十一二三四五");
    QTest::newRow("sixteenth character refused")
        << "" << QStringList{fifteen, fifteen + "六"} << fifteen;
    QTest::newRow("paste beyond the limit refused whole")
        << "台北" << QStringList{"台北" + fifteen} << "台北";
    // A seventeen-character start shortened to sixteen is accepted, so a shrinking edit passes
    // even while the text is still over the limit.
    QTest::newRow("deleting from an over-long text")
        << fifteen + "六七" << QStringList{fifteen + "六"} << fifteen + "六";
    QTest::newRow("replacing keeps the limit")
        << fifteen << QStringList{"A" + fifteen.mid(1)} << "A" + fifteen.mid(1);
    // Each emoji is two UTF-16 code units, so fifteen of them are thirty QChars; accepting them
    // shows length is counted in characters, not code units.
    QTest::newRow("emoji count once")
        << "" << QStringList{QString("🚚").repeated(15), QString("🚚").repeated(16)}
        << QString("🚚").repeated(15);
}

void TestOrderEntry::headerTextLimit()
{
    QFETCH(QString, start);
    QFETCH(QStringList, steps);
    QFETCH(QString, result);
    // Wraps acceptWithinLength with order::headerTextLimit into the edit-rule shape editFilter
    // expects.
    const auto filter = platform::editFilter(start, [](const platform::TextEdit &edit) {
        return platform::acceptWithinLength(edit, order::headerTextLimit);
    });
    QCOMPARE(typeInto(filter, start, steps), result);
}

// Matching is a case-sensitive substring test on the customer's name or number, over the three
// customers C0001, C0002 and C1002; "002" therefore hits both C0002 and C1002.
void TestOrderEntry::customerFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("kunnrs");
    QTest::newRow("empty text shows all") << "" << QStringList{"C0001", "C0002", "C1002"};
    QTest::newRow("part of a name") << "台北" << QStringList{"C0001"};
    QTest::newRow("part of a number") << "100" << QStringList{"C1002"};
    QTest::newRow("number part in several") << "002" << QStringList{"C0002", "C1002"};
    QTest::newRow("case differs") << "kova" << QStringList{};
    QTest::newRow("case matches") << "Kova" << QStringList{"C0002"};
    QTest::newRow("nothing matches") << "高雄" << QStringList{};
}

void TestOrderEntry::customerFilter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kunnrs);
    // normalOrderAction pushes the customer pick, which must be the navigator's top screen for the
    // cast to succeed.
    OrderFlow flow;
    auto *types = flow.openOrderTypes();
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    QVERIFY(pick);
    // The tester checks the pick's row model for consistency on every change and reports
    // violations as QtTest failures.
    QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel *>(pick->rows()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The customer pick offers reload; the material pick does not.
    QVERIFY(pick->showReload());
    pick->searchTextEdited(text);
    QStringList found;
    for (const auto &c : types->filterCustomerListArray())
        found << c.kunnr;
    QCOMPARE(found, kunnrs);
    // The pick's rows show title and detail, not customer numbers, so only the count is compared
    // against the expected filter result.
    QCOMPARE(pickTitles(pick).size(), kunnrs.size());
    QVERIFY(pick->showsCancelButton());

    // Cancelling the search restores all three customers, clears the search text and hides the
    // cancel button.
    pick->cancelSearchAction();
    QCOMPARE(types->filterCustomerListArray().size(), 3);
    QCOMPARE(pickTitles(pick).first(), QString("台北建設|客戶編號:C0001"));
    QVERIFY(!pick->showsCancelButton());
    QCOMPARE(pick->searchText(), QString());
}

// The search goes keystroke by keystroke, as a person types and deletes; each step is
// answered from the whole list, never from what an earlier step left.
void TestOrderEntry::customerSearchAsTyped_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("kunnrs");
    QTest::newRow("extended after shortened")
        << QStringList{"C00", "C0", "C", "C1", "C10"} << QStringList{"C1002"};
    QTest::newRow("shortened after a miss")
        << QStringList{"台", "台x", "台"} << QStringList{"C0001"};
    QTest::newRow("replaced by another text")
        << QStringList{"Kova", "新竹"} << QStringList{"C1002"};
    // "設C" spans the end of a name and the start of a number; no match shows name and number are
    // not searched as one joined string.
    QTest::newRow("name running into number") << QStringList{"設", "設C"} << QStringList{};
    // "1K" spans one customer's number and the next customer's name; no match shows the list is
    // not searched as one joined text either.
    QTest::newRow("number running into next name") << QStringList{"1", "1K"} << QStringList{};
    QTest::newRow("emptied again")
        << QStringList{"K", ""} << QStringList{"C0001", "C0002", "C1002"};
    // 0xFFFF is a Unicode non-character; the search must simply find nothing.
    QTest::newRow("non-character typed") << QStringList{QString(QChar(0xFFFF))} << QStringList{};
}

void TestOrderEntry::customerSearchAsTyped()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, kunnrs);
    OrderFlow flow;
    auto *types = flow.openOrderTypes();
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    QVERIFY(pick);
    QAbstractItemModelTester tester(pick->rows(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    for (const QString &text : texts)
        pick->searchTextEdited(text);
    QStringList found;
    for (const auto &c : types->filterCustomerListArray())
        found << c.kunnr;
    QCOMPARE(found, kunnrs);
    QStringList shown;
    for (const QString &row : pickTitles(pick))
        shown << row.section(u'|', 1).section(u':', 1);
    QCOMPARE(shown, kunnrs);
}

void TestOrderEntry::pickAfterFilterOpensPickedCustomer()
{
    OrderFlow flow;
    auto *types = flow.openOrderTypes();
    // Credit and current-order values are made non-zero so that picking a customer can be seen to
    // reset them to 0.
    flow.app.context->cart().setCreditValue(999);
    flow.app.context->cart().setNowOrderValue(50);
    flow.answers.remove("ZBAPI_GET_CUSTOMER_CREDIT"); // keep the credit query pending
    types->normalOrderAction();
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    pick->searchTextEdited("新竹");
    // The first tap starts leaving for the header; the second must not push another header, which
    // would make the stack deeper than three.
    pick->selectRow(0);
    pick->selectRow(0); // a second tap while leaving reports nothing more
    flow.settle();
    auto *header = qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top());
    QVERIFY(header);
    QCOMPARE(flow.app.navigator.visibleStack().size(), 3);
    // Row 0 of the filtered list is C1002, not row 0 of the full list, so the pick maps back
    // through the filter.
    QCOMPARE(header->order().orderCustomer.kunnr, QString("C1002"));
    QCOMPARE(header->customNameText(), QString("客戶:新竹營造"));
    QCOMPARE(flow.app.context->cart().creditValue(), 0.0f);
    QCOMPARE(flow.app.context->cart().nowOrderValue(), 0.0f);
    QCOMPARE(header->creditsText(), QString("¥0.00"));
    // The pending credit query was sent for the picked customer; since its answer never comes, the
    // progress indicator stays shown and the credit text stays at zero.
    QCOMPARE(flow.lastRequest("ZBAPI_GET_CUSTOMER_CREDIT")->body().value("pKunnr").toString(),
             QString("C1002"));
    QVERIFY(flow.app.progress.isShown());
}

// depthAfterTap is the navigator depth once any alert is dismissed: 2 with the pick screen still
// open, 1 once a failed load has left.
void TestOrderEntry::customerListLoad_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<int>("depthAfterTap");
    QTest::newRow("customers") << OrderFlow::customers() << "" << 2;
    QTest::newRow("empty list") << OrderFlow::ok({{"custList", QJsonArray{}}}) << "無法取得客戶資料"
                                << 1;
    QTest::newRow("list missing") << OrderFlow::ok({}) << "無法取得客戶資料" << 1;
    // A refused reply raises no alert here and leaves the screen open at depth 2.
    QTest::newRow("refused") << QJsonObject{{"returnCode", "99"}, {"returnMsg", "x"}} << "" << 2;
}

void TestOrderEntry::customerListLoad()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QString, alert);
    QFETCH(int, depthAfterTap);
    OrderFlow flow;
    // The reply is set before the screen opens because the customer list is requested when the
    // screen appears.
    flow.answer("clientList", reply);
    flow.openOrderTypes();
    QCOMPARE(flow.requests("clientList"), 1);
    QVERIFY(!flow.app.progress.isShown());
    if (alert.isEmpty()) {
        QVERIFY(flow.app.alerts.shown.isEmpty());
    } else {
        QCOMPARE(flow.app.alerts.shown.size(), 1);
        QCOMPARE(flow.app.alerts.shown[0].title, alert);
        QCOMPARE(flow.app.alerts.shown[0].message, QString("請稍候在試"));
        // QVERIFY requires the tap to succeed, so the alert must offer this button.
        QVERIFY(flow.app.alerts.tap("確定"));
    }
    QCOMPARE(flow.app.navigator.visibleStack().size(), depthAfterTap);
}

void TestOrderEntry::appearanceEmptiesCart()
{
    OrderFlow flow;
    // Loading and settling the list before the screen opens makes the single request count below
    // prove that appearance reuses the loaded list.
    flow.app.context->customers().loadCustomerList(nullptr);
    flow.settle();
    // Two orders are put in the cart so that appearance can be seen to empty both the orders and
    // the confirm lines.
    flow.app.context->cart().setCartOrders({model::Order(), model::Order()});
    flow.openOrderTypes();
    QVERIFY(flow.app.context->cart().cartOrders().isEmpty());
    QVERIFY(flow.app.context->cart().cartConfirmLines().isEmpty());
    QCOMPARE(flow.requests("clientList"), 1); // loaded lists are not fetched again
    // Counts every showing of the indicator, not just the current state: with the list cached, it
    // must never have appeared.
    QVERIFY(flow.app.progress.shows == 0);
}

void TestOrderEntry::headerPreparedFromCustomer()
{
    OrderFlow flow;
    // openHeader(0) picks the first customer, C0001, whose master data fills the order fields
    // checked below.
    auto *header = flow.openHeader(0);
    QVERIFY(header);
    const model::Order &o = header->order();
    QCOMPARE(o.contract2.vkorg, QString("1100"));
    QCOMPARE(o.orderItem.werks, QString("1100"));
    QCOMPARE(o.orderItem.bzirk, QString("B01"));
    QCOMPARE(o.orderItem.zterm, QString("0001"));
    QCOMPARE(o.inco2.inco2, QString("000"));
    QCOMPARE(o.orderItem.vstel, QString("V100"));
    QCOMPARE(o.orderItem.route, QString("R01"));
    QCOMPARE(o.orderPage, 1);
    QCOMPARE(rowValues(*header),
             (QStringList{"orderType=一般訂單", "seller=科瓦水泥",
                          "transType=", "transTypeRemark=", "ysdd=", "inco1=", "tvstz=台北廠"}));
    QCOMPARE(header->creditsText(), QString("¥5,000.00"));
    // The shipping point query carries the user, the picked customer and the plant copied from the
    // customer.
    QCOMPARE(flow.lastRequest("ZSD_GET_TVSTZ")->body(),
             (QJsonObject{{"userID", "E10001"}, {"pKunnr", "C0001"}, {"pWerks", "1100"}}));
    QAbstractItemModelTester tester(qobject_cast<QAbstractItemModel *>(header->rows()),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    const auto *rows = static_cast<platform::RowsModel *>(header->rows());
    // Row indexes follow the rowValues order: 0 order type, 1 seller, 2 transport mode, 3 its
    // remark, 4 pre-delivery place, 5 delivery method, 6 shipping point; later selectRow calls use
    // the same numbers.
    QCOMPARE(rows->row(2).value("value").toString(), QString("請選擇"));
    // The remark row's placeholder differs from the place row's, marking the remark as optional,
    // which nextValidation confirms.
    QCOMPARE(rows->row(3).value("value").toString(), QString("請輸入(選填)"));
    QCOMPARE(rows->row(4).value("value").toString(), QString("請輸入"));
    // The seller row is shown but cannot be tapped.
    QCOMPARE(rows->row(1).value("tappable").toBool(), false);
    QVERIFY(!flow.app.progress.isShown());
}

// orderTypes(n) supplies a list with n entries of kind 1; one entry is shown without a picker, two
// make the row tappable, none leave it empty.
void TestOrderEntry::defaultOrderType_data()
{
    QTest::addColumn<QJsonObject>("list");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("tappable");
    QTest::newRow("one of kind 1") << OrderFlow::orderTypes(1) << "一般訂單" << false;
    QTest::newRow("two of kind 1") << OrderFlow::orderTypes(2) << "一般訂單" << true;
    QTest::newRow("none of kind 1") << OrderFlow::orderTypes(0) << "" << false;
    QTest::newRow("list refused") << QJsonObject{{"returnCode", "99"},
                                                 {"orderTypeList", QJsonArray{}}}
                                  << "" << false;
}

void TestOrderEntry::defaultOrderType()
{
    QFETCH(QJsonObject, list);
    QFETCH(QString, shown);
    QFETCH(bool, tappable);
    OrderFlow flow;
    flow.answer("orderTypeList", list);
    auto *header = flow.openHeader();
    const auto *row = header->row("orderType");
    QCOMPARE(row->subTitle, shown);
    // A row is tappable exactly when it has an action; no order-type row is ever typed into.
    QCOMPARE(row->action.has_value(), tappable);
    QCOMPARE(row->editType, EditType::none);
    QCOMPARE(header->order().contract2.otName, shown);
    // The default fills auarth with "ZOR1" when there is one, while auart stays empty until the
    // user picks.
    QCOMPARE(header->order().contract2.auarth, QString(shown.isEmpty() ? "" : "ZOR1"));
    QCOMPARE(header->order().contract2.auart, QString()); // only a pick sets it
    header->selectRow(0);
    // Tapping the row opens a wheel only when there is a choice to make.
    QCOMPARE(flow.app.pickers.wheels.size(), tappable ? 1 : 0);
}

void TestOrderEntry::orderTypePickerPreselectsCurrent()
{
    OrderFlow flow;
    auto *header = flow.openHeader();
    header->selectRow(0);
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇訂單類型"));
    // The wheel lists the order types in reply order, with the current default preselected at row
    // 0.
    QCOMPARE(flow.app.pickers.wheels.last().rows, (QStringList{"一般訂單", "急單"}));
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 0);
    flow.app.pickers.pick(1);
    flow.settle();
    // A pick sets both auart and auarth, unlike the default, which sets only auarth.
    QCOMPARE(header->order().contract2.auart, QString("ZOR2"));
    QCOMPARE(header->order().contract2.auarth, QString("ZOR2"));
    QCOMPARE(header->row("orderType")->subTitle, QString("急單"));
    header->selectRow(0);
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 1);
    // Cancelling the wheel keeps the earlier pick.
    flow.app.pickers.cancelWheel();
    flow.settle();
    QCOMPARE(header->order().contract2.auarth, QString("ZOR2"));

    // Transport mode and delivery method: picked values show after the refresh.
    header->selectRow(2);
    flow.settle(); // the list comes
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇車船別"));
    flow.app.pickers.pick(1);
    header->selectRow(5);
    flow.settle();
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇交貨方式"));
    flow.app.pickers.pick(1);
    header->selectRow(6);
    // The shipping-point wheel opens without a settle: its list was already loaded with the
    // header.
    QCOMPARE(flow.app.pickers.wheels.last().title, QString("選擇裝運點"));
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 0);
    flow.app.pickers.pick(1);
    flow.settle();
    // The values only reach the rows after the final settle, when the header refreshes.
    QCOMPARE(header->order().transport.transID, QString("T2"));
    QCOMPARE(header->order().inco1.inco1, QString("02"));
    QCOMPARE(header->order().orderItem.vstel, QString("V200"));
    QCOMPARE(rowValues(*header),
             (QStringList{"orderType=急單", "seller=科瓦水泥", "transType=公司車",
                          "transTypeRemark=", "ysdd=", "inco1=送到工地", "tvstz=高雄廠"}));
}

void TestOrderEntry::headerTextAlerts()
{
    OrderFlow flow;
    auto *header = flow.openHeader();
    // Row 3, the transport-mode remark, asks through an alert with a text field and two buttons.
    header->selectRow(3);
    const platform::Alert alert = flow.app.alerts.shown.last();
    QCOMPARE(alert.title, QString("請輸入車船別備註"));
    QCOMPARE(flow.app.alerts.buttonTitles(), (QStringList{"取消", "確定"}));
    QVERIFY(alert.field);
    QCOMPARE(alert.field->placeholder, QString("限制15個字"));
    // The field applies the header limit: fifteen characters pass, sixteen are refused.
    QVERIFY(alert.field->accept("123456789012345"));
    QVERIFY(!alert.field->accept("1234567890123456"));
    flow.app.alerts.tap("確定", "車號ABC-123");
    flow.settle();
    QCOMPARE(header->order().transportRemark, QString("車號ABC-123"));
    QCOMPARE(header->row("transTypeRemark")->subTitle, QString("車號ABC-123"));

    header->selectRow(3);
    // Reopening prefills the field with the saved remark.
    QCOMPARE(flow.app.alerts.shown.last().field->text, QString("車號ABC-123"));
    // Cancel discards whatever was typed; the saved remark stays.
    flow.app.alerts.tap("取消", "丟掉");
    flow.settle();
    QCOMPARE(header->order().transportRemark, QString("車號ABC-123"));

    header->selectRow(4);
    QCOMPARE(flow.app.alerts.shown.last().title, QString("请输入预送地点"));
    // Confirming an empty place leaves ysdd empty, so the row falls back to its placeholder.
    flow.app.alerts.tap("確定", "");
    flow.settle();
    QCOMPARE(header->order().ysdd, QString());
    QCOMPARE(header->row("ysdd")->valueText(), QString("請輸入"));
}

void TestOrderEntry::pickerWithoutCachedListAlerts()
{
    OrderFlow flow;
    // With the transport list refused, tapping the row shows an error alert instead of a wheel.
    flow.refuse("transportList");
    auto *header = flow.openHeader();
    header->selectRow(2);
    flow.settle();
    QVERIFY(flow.app.pickers.wheels.isEmpty());
    QCOMPARE(flow.app.alerts.shown.last().title, QString("資料錯誤請稍候再試"));
    // The failure is not cached, so the second tap sends a second request.
    header->selectRow(2); // the list is asked for again, not remembered as missing
    QCOMPARE(flow.requests("transportList"), 2);
}

// Transport mode, pre-delivery place and delivery method are required; the remark is never filled
// here, so it is optional.
void TestOrderEntry::nextValidation_data()
{
    QTest::addColumn<bool>("transport");
    QTest::addColumn<bool>("place");
    QTest::addColumn<bool>("delivery");
    QTest::addColumn<bool>("goesOn");
    QTest::newRow("all filled, remark empty") << true << true << true << true;
    QTest::newRow("no transport mode") << false << true << true << false;
    QTest::newRow("no pre-delivery place") << true << false << true << false;
    QTest::newRow("no delivery method") << true << true << false << false;
    QTest::newRow("nothing") << false << false << false << false;
}

void TestOrderEntry::nextValidation()
{
    QFETCH(bool, transport);
    QFETCH(bool, place);
    QFETCH(bool, delivery);
    QFETCH(bool, goesOn);
    OrderFlow flow;
    auto *header = flow.openHeader();
    if (transport) {
        header->selectRow(2);
        flow.settle();
        flow.app.pickers.pick(0);
    }
    if (place) {
        header->selectRow(4);
        // The place is confirmed through the alert field directly; no reply is needed before it is
        // set.
        flow.app.alerts.tap("確定", "工地A");
    }
    if (delivery) {
        header->selectRow(5);
        flow.settle();
        flow.app.pickers.pick(0);
    }
    flow.settle();
    // Captured so a refused Next can be shown to leave every row unchanged.
    const QStringList before = rowValues(*header);
    header->nextAction();
    flow.settle();
    if (goesOn) {
        auto *items = qobject_cast<order::OrderItemsViewController *>(flow.app.navigator.top());
        QVERIFY(items);
        // The items screen keeps a pointer to the header it came from, which later tests use to
        // reach the order.
        QCOMPARE(items->header(), header);
        QVERIFY(flow.app.alerts.shown.isEmpty());
    } else {
        QCOMPARE(flow.app.navigator.top(), header);
        QCOMPARE(flow.app.alerts.shown.last().title, QString("請輸入完整資訊"));
        // The missing-data alert has only one button.
        QCOMPARE(flow.app.alerts.buttonTitles(), QStringList{"確定"});
        QCOMPARE(rowValues(*header), before);
    }
}

// Each row refuses or malforms one header query and gives the alert it must cause; shippingPoint
// says whether the shipping-point row still exists.
void TestOrderEntry::appearanceQueryFailures_data()
{
    QTest::addColumn<QString>("api");
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("shippingPoint");
    QTest::newRow("credit refused")
        << "ZBAPI_GET_CUSTOMER_CREDIT"
        << QJsonObject{{"returnCode", "99"}, {"returnMsg", "客戶不存在"}} << "無法取得信用額度"
        << "客戶不存在" << true;
    QTest::newRow("shipping point refused")
        << "ZSD_GET_TVSTZ" << QJsonObject{{"returnCode", "99"}, {"returnMsg", "查無裝運點"}}
        << "無法取得裝運點"
        << "查無裝運點" << false;
    // A success envelope without route, or with numbers where strings are expected, is still
    // treated as a failure; the alert then shows "OK" as its message.
    QTest::newRow("shipping point without route")
        << "ZSD_GET_TVSTZ" << OrderFlow::ok({{"tvstz", QJsonObject{{"vstel", "V100"}}}})
        << "無法取得裝運點"
        << "OK" << false;
    QTest::newRow("shipping point as numbers")
        << "ZSD_GET_TVSTZ" << OrderFlow::ok({{"tvstz", QJsonObject{{"vstel", 100}, {"route", 1}}}})
        << "無法取得裝運點"
        << "OK" << false;
}

void TestOrderEntry::appearanceQueryFailures()
{
    QFETCH(QString, api);
    QFETCH(QJsonObject, reply);
    QFETCH(QString, title);
    QFETCH(QString, message);
    QFETCH(bool, shippingPoint);
    OrderFlow flow;
    // Only the named query gets the bad reply; the others keep the harness defaults.
    flow.answer(api, reply);
    auto *header = flow.openHeader();
    QVERIFY(header);
    // Exactly one alert shows, and the progress indicator is already gone while it is up.
    QCOMPARE(flow.app.alerts.shown.size(), 1);
    QCOMPARE(flow.app.alerts.shown[0].title, title);
    QCOMPARE(flow.app.alerts.shown[0].message, message);
    QVERIFY(!flow.app.progress.isShown());
    QCOMPARE(header->row("tvstz") != nullptr, shippingPoint);
    flow.app.alerts.tap("確定");
    flow.settle();
    // Dismissing any of these alerts leaves the header and returns to the order-type screen.
    QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));
}

void TestOrderEntry::reentryDoesNotQueryAgain()
{
    OrderFlow flow;
    // openItems passes through the header, so each header query has run exactly once by now.
    auto *items = flow.openItems();
    QVERIFY(items);
    QCOMPARE(flow.requests("ZBAPI_GET_CUSTOMER_CREDIT"), 1);
    QCOMPARE(flow.requests("ZSD_GET_TVSTZ"), 1);
    // Going back to the header makes it appear again, which must neither re-query credit or
    // shipping point nor refetch the cached lists.
    flow.app.navigator.pop();
    flow.settle();
    QCOMPARE(flow.requests("ZBAPI_GET_CUSTOMER_CREDIT"), 1);
    QCOMPARE(flow.requests("ZSD_GET_TVSTZ"), 1);
    QCOMPARE(flow.requests("getTvstzList"), 1); // the cached lists are fetched once
    QCOMPARE(flow.requests("orderTypeList"), 1);
    QVERIFY(qobject_cast<order::OrderHeaderViewController *>(flow.app.navigator.top()));
}

void TestOrderEntry::priceListRequestAndFailure()
{
    OrderFlow flow;
    // The items screen goes away after the failure's "確定": held weakly.
    QPointer<order::OrderItemsViewController> items = flow.openItems();
    QVERIFY(items);
    const QPointer<order::OrderHeaderViewController> header = items->header();
    // The price request takes sales organisation, district, incoterms and order type from the
    // prepared order, with distribution channel "10".
    QCOMPARE(flow.lastRequest("ZSD_GET_MATNR_PRICE")->body(), (QJsonObject{{"userID", "E10001"},
                                                                           {"pVkorg", "1100"},
                                                                           {"pVtweg", "10"},
                                                                           {"pBzirk", "B01"},
                                                                           {"pInco1", "01"},
                                                                           {"pInco2", "000"},
                                                                           {"pAuart", "ZOR1"}}));
    QCOMPARE(items->itemsArray().size(), 3);
    // The list price kbetr and the working price start equal; only the price dialog may raise the
    // working price.
    QCOMPARE(items->itemsArray()[1].kbetr, 352.5f);
    QCOMPARE(items->itemsArray()[1].price, 352.5f);
    QCOMPARE(items->itemsArray()[1].vstel, QString("V100")); // carried over from the order
    QVERIFY(!flow.app.progress.isShown());

    // The next price request is refused; willAppear asks again as the screen would on reappearing.
    flow.refuse("ZSD_GET_MATNR_PRICE", "99", "價格表維護中");
    items->willAppear();
    flow.settle();
    QCOMPARE(flow.app.alerts.shown.last().title, QString("無法取得物料資料"));
    QCOMPARE(flow.app.alerts.shown.last().message, QString("價格表維護中"));
    // The indicator stays while the failure alert is up and goes only after it is dismissed.
    QVERIFY(flow.app.progress.isShown());
    flow.app.alerts.tap("確定");
    flow.settle();
    QVERIFY(!flow.app.progress.isShown());
    QVERIFY(header);
    QCOMPARE(flow.app.navigator.top(), header.data());
    // After dismissal the items screen is popped and destroyed, leaving the header on top.
    QVERIFY(!items);
}

void TestOrderEntry::materialFilter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("matnrs");
    // Same case-sensitive substring match on number or name as for customers, over M-100, M-200
    // and X-300.
    QTest::newRow("all") << "" << QStringList{"M-100", "M-200", "X-300"};
    QTest::newRow("number prefix") << "M-" << QStringList{"M-100", "M-200"};
    QTest::newRow("number part") << "200" << QStringList{"M-200"};
    QTest::newRow("name part") << "水泥" << QStringList{"M-100", "M-200"};
    QTest::newRow("case differs") << "bulk" << QStringList{};
    QTest::newRow("case matches") << "Bulk" << QStringList{"X-300"};
}

void TestOrderEntry::materialFilter()
{
    QFETCH(QString, text);
    QFETCH(QStringList, matnrs);
    OrderFlow flow;
    auto *items = flow.openItems();
    items->selectRow(0);
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    QVERIFY(pick);
    QCOMPARE(pick->title(), QString("選擇物料"));
    QCOMPARE(pick->searchPlaceholder(), QString("輸入物料編號 or 物料名稱"));
    // Materials have no reload button, unlike customers.
    QVERIFY(!pick->showReload());
    pick->searchTextEdited(text);
    QStringList found;
    for (const auto &i : items->filterItemsArray())
        found << i.matnr;
    QCOMPARE(found, matnrs);
    QCOMPARE(pickTitles(pick).size(), matnrs.size());
    // The call is a no-op for materials, so the typed search text survives it.
    pick->reloadAction(); // hidden for materials: does nothing
    QCOMPARE(pick->searchText(), text);
}

void TestOrderEntry::filteredPickSetsPickedMaterial()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    // Rows 0 and 1 (number and name) both open the material pick.
    items->selectRow(1); // the name row opens the same pick
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    pick->searchTextEdited("200");
    // Only M-200 contains "200"; its detail line repeats the number after the ':'.
    QCOMPARE(pickTitles(pick), QStringList{"水泥袋裝|物料編號:M-200"});
    pick->selectRow(0);
    flow.settle();
    const model::Order &o = items->header()->order();
    QCOMPARE(o.orderItem.matnr, QString("M-200"));
    // Price comes from the material's list entry, while vstel and zterm still come from the
    // customer's order data.
    QCOMPARE(o.orderItem.price, 352.5f);
    QCOMPARE(o.orderItem.vstel, QString("V100"));
    QCOMPARE(o.orderItem.zterm, QString("0001"));
    QCOMPARE(rowValues(*items), (QStringList{"itemNo=M-200", "itemName=水泥袋裝", "itemPrice=352.5",
                                             "orderNumber=", "allPrice=¥0.00"}));
    // The price row is entered through a dialog, which priceDialog exercises.
    QCOMPARE(items->row("itemPrice")->editType, EditType::enter);
    QCOMPARE(items->customNameText(), QString("客戶:台北建設"));

    // A quantity typed before another material is picked stays with the order.
    flow.app.context->cart().setCreditValue(100000);
    items->selectRow(3);
    flow.app.alerts.tap("確定", "3");
    items->selectRow(0);
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
    flow.settle();
    QCOMPARE(items->header()->order().orderItem.matnr, QString("M-100"));
    QCOMPARE(items->header()->order().orderItem.orderNumber, 3.0f);
    // 3 × 100, the price of M-100, gives the new total, so the total is recomputed from the kept
    // quantity and the new price.
    QCOMPARE(items->row("allPrice")->subTitle, QString("¥300.00"));
}

// Each row types texts into the new-amount dialog, then gives the expected alert title, message
// and resulting price; the list price of M-200 is 352.5 and the new price may not go below it.
void TestOrderEntry::priceDialog_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("message");
    QTest::addColumn<float>("price");
    QTest::newRow("equal to the list price") << QStringList{"352.5"} << ""
                                             << "" << 352.5f;
    QTest::newRow("raised") << QStringList{"400"} << ""
                            << "" << 400.0f;
    // 352.49 is below the list price by one cent and is refused, so the price stays 352.5.
    QTest::newRow("one cent below") << QStringList{"352.49"} << "輸入金額不得小於原始金額"
                                    << "" << 352.5f;
    // Zero, empty and a lone point all fail conversion with the same alert.
    QTest::newRow("zero") << QStringList{"0"} << "請輸入正確的數字"
                          << "無法轉換成數字" << 352.5f;
    QTest::newRow("empty") << QStringList{""} << "請輸入正確的數字"
                           << "無法轉換成數字" << 352.5f;
    QTest::newRow("only a point") << QStringList{"."} << "請輸入正確的數字"
                                  << "無法轉換成數字" << 352.5f;
    // "400x" is refused by the dialog's filter, so "400" stays and is accepted.
    QTest::newRow("letters never get in") << QStringList{"400", "400x"} << ""
                                          << "" << 400.0f;
}

void TestOrderEntry::priceDialog()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, alert);
    QFETCH(QString, message);
    QFETCH(float, price);
    OrderFlow flow;
    auto *items = flow.openItems();
    items->selectRow(0);
    auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
    // Row 1 of the unfiltered pick is M-200 at 352.5.
    pick->selectRow(1);
    flow.settle();
    items->selectRow(2);
    auto *dialog = qobject_cast<order::EnterNewAmountViewController *>(flow.app.navigator.top());
    QVERIFY(dialog);
    QCOMPARE(dialog->messageText(), QString("金額不得低於352.5"));
    QCOMPARE(dialog->amountText(), QString("352.5"));
    // The dialog starts filled with the list price; clearing it first makes each row's texts the
    // whole entry.
    dialog->amountEdited("");
    for (const QString &t : typed)
        dialog->amountEdited(t);
    dialog->enterNewAmountAction();
    flow.settle();
    if (alert.isEmpty()) {
        QCOMPARE(flow.app.navigator.top(), items);
        QVERIFY(flow.app.alerts.shown.isEmpty());
    } else {
        QCOMPARE(flow.app.navigator.top(), dialog);
        QCOMPARE(flow.app.alerts.shown.last().title, alert);
        QCOMPARE(flow.app.alerts.shown.last().message, message);
        // After a refusal the dialog stays on top and has to be closed by hand.
        dialog->closeAction();
        flow.settle();
    }
    QCOMPARE(items->header()->order().orderItem.price, price);
    // The price row shows the price through model::floatText, e.g. 352.5 shows as "352.5".
    QCOMPARE(items->row("itemPrice")->subTitle, model::floatText(price));
    QCOMPARE(items->header()->order().orderItem.kbetr, 352.5f); // the list price stays
}

// Each row types a quantity for M-100 against a credit limit; an accepted quantity shows with one
// decimal, a refused one leaves the row empty and the order quantity at 0.
void TestOrderEntry::quantityEntry_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<float>("credit");
    QTest::addColumn<QString>("alert");
    QTest::addColumn<QString>("shown");
    // M-100 costs 100.
    QTest::newRow("within credit") << "2" << 1000.0f << ""
                                   << "2.0";
    // 10 × 100 = 1000 equals the credit and is accepted, so the limit is inclusive.
    QTest::newRow("exactly the credit") << "10" << 1000.0f << ""
                                        << "10.0";
    // 10.5 × 100 = 1050 exceeds the 1000 credit.
    QTest::newRow("over the credit") << "10.5" << 1000.0f << "已超過信用額度，無法在下單"
                                     << "";
    // 0 × 100 = 0 does not exceed a credit of 0, so zero is accepted.
    QTest::newRow("zero accepted") << "0" << 0.0f << ""
                                   << "0.0";
    QTest::newRow("not a number") << "1.2.3" << 1000.0f << "無法辨識數字"
                                  << "";
    QTest::newRow("empty") << "" << 1000.0f << "無法辨識數字"
                           << "";
    // A leading space is not trimmed and makes the text unreadable as a number.
    QTest::newRow("spaces") << " 2" << 1000.0f << "無法辨識數字"
                            << "";
}

void TestOrderEntry::quantityEntry()
{
    QFETCH(QString, typed);
    QFETCH(float, credit);
    QFETCH(QString, alert);
    QFETCH(QString, shown);
    OrderFlow flow;
    auto *items = flow.openItems();
    items->selectRow(0);
    // Row 0 of the unfiltered pick is M-100 at 100.
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
    flow.settle();
    // The credit is set after the material pick so that the pick's own handling cannot overwrite
    // it.
    flow.app.context->cart().setCreditValue(credit);
    items->selectRow(3);
    const platform::Alert entry = flow.app.alerts.shown.last();
    QCOMPARE(entry.title, QString("請輸入下單數量"));
    QCOMPARE(entry.field->text, QString()); // the row is still empty
    QVERIFY(entry.field->numeric);
    // The numeric field refuses letters as they are typed.
    QVERIFY(!entry.field->accept("0a"));
    QCOMPARE(flow.app.alerts.buttonTitles(), QStringList{"確定"});
    flow.app.alerts.tap("確定", typed);
    if (alert.isEmpty()) {
        QVERIFY(flow.app.alerts.shown.isEmpty());
        QCOMPARE(items->row("orderNumber")->subTitle, shown);
        QCOMPARE(items->header()->order().orderItem.orderNumber, model::parseFloat(shown).value());
        QCOMPARE(items->row("allPrice")->subTitle,
                 model::currencyText(100 * model::parseFloat(shown).value()));
    } else {
        QCOMPARE(flow.app.alerts.shown.last().title, alert);
        QCOMPARE(items->row("orderNumber")->subTitle, QString());
        QCOMPARE(items->header()->order().orderItem.orderNumber, 0.0f);
    }
}

void TestOrderEntry::copiesAskCreditForTheDifference()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    items->selectRow(0);
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())
        ->selectRow(0); // 100 each
    flow.settle();
    context::OrderCartStore &cart = flow.app.context->cart();
    cart.setCreditValue(100000);
    items->selectRow(3);
    flow.app.alerts.tap("確定", "2");
    items->copyOrderAction();
    // Wheel row 2 is three copies; 100 × 2 × 3 = 600 becomes the cart's current order value.
    flow.app.pickers.pick(2); // three copies
    QCOMPARE(items->header()->order().orderPage, 3);
    QCOMPARE(cart.nowOrderValue(), 600.0f);

    // 100 × 2 × 5 − 100 × 2 × 3 = 400 on top of the 600 the order is worth.
    cart.setCreditValue(999);
    items->copyOrderAction();
    // The wheel reopens at the current copy count, three.
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 2);
    // The message must be registered before the pick that prints it; 400 is the increase for going
    // from three to five copies.
    QTest::ignoreMessage(QtDebugMsg, "newAddValue:400.000000");
    // 600 + 400 = 1000 exceeds the 999 credit, so the alert shows and the page count stays at 3.
    flow.app.pickers.pick(4);
    QCOMPARE(flow.app.alerts.shown.last().title, QString("已超過信用額度，無法在下單"));
    QVERIFY(flow.app.alerts.tap("確定"));
    QCOMPARE(items->header()->order().orderPage, 3);

    cart.setCreditValue(1000);
    items->copyOrderAction();
    QTest::ignoreMessage(QtDebugMsg, "newAddValue:400.000000");
    flow.app.pickers.pick(4);
    // With a credit of 1000, 600 + 400 equals the limit and is accepted.
    QCOMPARE(items->header()->order().orderPage, 5);
    QCOMPARE(items->copyCountText(), QString("複製訂單總數  × 5"));
    // The total covers every copy, in the money format of the credit line.
    QCOMPARE(items->row("allPrice")->subTitle, QString("¥1,000.00"));

    // Without the running value a second raise could pass the limit piece by piece.
    items->selectRow(3);
    // 3 × 100 × 5 = 1500 exceeds the 1000 credit, so the raise is refused and the quantity stays
    // at 2.
    flow.app.alerts.tap("確定", "3");
    QCOMPARE(flow.app.alerts.shown.last().title, QString("已超過信用額度，無法在下單"));
    QCOMPARE(items->header()->order().orderItem.orderNumber, 2.0f);
}

void TestOrderEntry::copyCountRowAndPicker()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    flow.app.context->cart().setCreditValue(100000);
    QVERIFY(!items->copyCountShown());
    items->copyOrderAction();
    const platform::WheelPicker picker = flow.app.pickers.wheels.last();
    QCOMPARE(picker.title, QString("選擇複製份數"));
    // The wheel offers 1 to 30 copies, starting on the current count.
    QCOMPARE(picker.rows.size(), 30);
    QCOMPARE(picker.rows.first(), QString("1"));
    QCOMPARE(picker.rows.last(), QString("30"));
    QCOMPARE(picker.initialRow, 0);
    // Row 29 is 30 copies, which makes the copy-count row appear.
    flow.app.pickers.pick(29);
    QVERIFY(items->copyCountShown());
    QCOMPARE(items->header()->order().orderPage, 30);
    items->copyOrderAction();
    QCOMPARE(flow.app.pickers.wheels.last().initialRow, 29);
    // Back to one copy hides the copy-count row again.
    flow.app.pickers.pick(0);
    QVERIFY(!items->copyCountShown());
    items->copyOrderAction();
    // An out-of-range row changes nothing, so the page count stays 1.
    flow.app.pickers.pick(30); // no such row
    QCOMPARE(items->header()->order().orderPage, 1);
}

void TestOrderEntry::orderActionReplacesCartAndPresentsConfirmation()
{
    OrderFlow flow;
    auto *items = flow.openItems();
    flow.app.context->cart().setCreditValue(100000);
    items->orderAction();
    // With no material or quantity the order is refused and no confirmation layer is added.
    QCOMPARE(flow.app.alerts.shown.last().title, QString("請輸入完整資訊"));
    QCOMPARE(flow.app.navigator.layerCount(), 1);
    QVERIFY(flow.app.alerts.tap("確定"));

    items->selectRow(0);
    qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
    flow.settle();
    items->selectRow(3);
    flow.app.alerts.tap("確定", "3");
    items->noticeAction(true);
    items->copyOrderAction();
    // Row 1 is two copies, giving two confirm lines below.
    flow.app.pickers.pick(1);
    // The cart already holds an order so the check can show submission replaces the cart rather
    // than appending.
    flow.app.context->cart().setCartOrders({model::Order()}); // dropped by the submission
    items->orderAction();
    const auto &cart = flow.app.context->cart();
    QCOMPARE(cart.cartOrders().size(), 1);
    // The cart holds exactly the header's order, notice flag included.
    QCOMPARE(cart.cartOrders().first(), items->header()->order());
    QVERIFY(cart.cartOrders().first().notice);
    // One confirm line per copy; each carries the quantity as text with one decimal, and bstkd
    // must match exactly, trailing space included.
    QCOMPARE(cart.cartConfirmLines().size(), 2);
    QCOMPARE(cart.cartConfirmLines().first().kwmeng, QString("3.0"));
    QCOMPARE(cart.cartConfirmLines().first().bstkd, QString("自備車 "));
    auto *confirm = qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top());
    QVERIFY(confirm);
    // The confirmation is presented as a second layer above the navigation stack.
    QCOMPARE(flow.app.navigator.layerCount(), 2);
    QCOMPARE(confirm->tableArray().size(), 2);
}

void TestOrderEntry::confirmationClosuresNavigate()
{
    // Both confirmation buttons are tried, each with a fresh flow so nothing carries over.
    for (const bool close : {true, false}) {
        OrderFlow flow;
        auto *items = flow.openItems();
        flow.app.context->cart().setCreditValue(100000);
        items->selectRow(0);
        qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top())->selectRow(0);
        flow.settle();
        items->selectRow(3);
        flow.app.alerts.tap("確定", "1");
        items->orderAction();
        auto *confirm = qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top());
        QVERIFY(confirm);
        // The items screen shows for a moment and asks for prices; it leaves before the answer.
        flow.answers.remove("ZSD_GET_MATNR_PRICE");
        if (close) {
            confirm->closeAction(order::OrderConfirmViewController::Button::Close);
            flow.settle();
            QVERIFY(qobject_cast<order::ChooseOrderTypeViewController *>(flow.app.navigator.top()));
            // Closing removes the order screens down to the order-type screen at depth 2.
            QCOMPARE(flow.app.navigator.visibleStack().size(), 2);
        } else {
            // The history's own query holds the indicator until it is answered.
            flow.answer("ZSD_QUERY_ORDER", OrderFlow::ok({{"orderList", QJsonArray()}}));
            confirm->orderQueryAction();
            flow.settle();
            // The order screens go; the history opens on the home tab's root.
            QCOMPARE(flow.app.navigator.visibleStack().size(), 2);
            QVERIFY(qobject_cast<history::OrderHistoryViewController *>(flow.app.navigator.top()));
        }
        // Either way the confirmation layer is gone and no progress indicator is left shown.
        QCOMPARE(flow.app.navigator.layerCount(), 1);
        QVERIFY(!flow.app.progress.isShown()); // nothing is left swallowing touches
    }
}

// Generates main() with a QCoreApplication, no GUI; the moc include is needed because the Q_OBJECT
// test class is declared in this source file.
QTEST_GUILESS_MAIN(TestOrderEntry)
#include "tst_order_entry.moc"
