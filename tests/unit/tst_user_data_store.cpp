// The cart kept on the device: per user, across logout and restart, set aside when
// unreadable, and how a login goes back to it (the customer list and the credit of
// the moment decide what the user may do with it).
#include "OrderFlow.h"
#include "context/UserDataStore.h"
#include "order/CartViewController.h"
#include "order/ContractViewController.h"
#include "order/OrderConfirmViewController.h"
#include "order/OrderHeaderViewController.h"
#include "order/OrderItemsViewController.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kova;
using namespace kova::test;

namespace {

// Fills every kind of field the kept file must hold (non-ASCII text, ints, floats, a bool, nested
// structs), so a round-trip compare covers all of them; price goes to both kbetr and price, and
// copies becomes orderPage.
model::Order sampleOrder(const QString &kunnr, const QString &matnr, float price, float quantity,
                         int copies)
{
    model::Order order;
    order.orderCustomer.kunnr = kunnr;
    order.orderCustomer.name1 = QStringLiteral("台北建設");
    order.orderCustomer.vkorg = QStringLiteral("1100");
    order.orderCustomer.bzirk = QStringLiteral("B01");
    order.contract2.vbeln = QStringLiteral("K-1");
    order.contract2.auarth = QStringLiteral("ZKOR");
    order.contract2.vkorg = QStringLiteral("1100");
    order.contract2.otName = QStringLiteral("合約訂單");
    order.contract2.guebg = 20260101;
    order.contract2.kbetr = 100;
    order.inco1 = {QStringLiteral("02"), QStringLiteral("送到工地")};
    order.inco2.inco2 = QStringLiteral("000");
    order.transport = {QStringLiteral("T1"), QStringLiteral("自備車")};
    order.transportRemark = QStringLiteral("車號 AB-123");
    order.ysdd = QStringLiteral("台北市信義路");
    order.orderItem.matnr = matnr;
    order.orderItem.maktx = QStringLiteral("水泥50kg");
    order.orderItem.werks = QStringLiteral("1100");
    order.orderItem.vstel = QStringLiteral("V100");
    order.orderItem.inco1Bezei = QStringLiteral("送到工地");
    order.orderItem.zmeng = 30;
    order.orderItem.kbetr = price;
    order.orderItem.price = price;
    order.orderItem.orderNumber = quantity;
    // orderPage is the copy count: cartConfirmLines yields one line per copy, so the sample cart's
    // 1 + 3 copies give 4 lines.
    order.orderPage = copies;
    order.notice = true;
    return order;
}

// Two orders whose numbers do not survive a trip through decimal text by accident.
QList<model::Order> sampleCart()
{
    // Both orders are for customer C0001; the value is 100.1 × 0.3 + 3 × (352.5 × 12.5) = 30.03 +
    // 13218.75 ≈ 13248.78.
    return {sampleOrder(QStringLiteral("C0001"), QStringLiteral("M-100"), 100.1f, 0.3f, 1),
            sampleOrder(QStringLiteral("C0001"), QStringLiteral("M-200"), 352.5f, 12.5f, 3)};
}

// The user id must be in the secure store before beginSession, since the session opens the data of
// the id found there.
void logIn(TestApp &app, const QString &userId)
{
    app.secureStore.entries.insert(QStringLiteral("userId"), userId);
    app.context->beginSession();
}

// Matches on title only, so the message and buttons of the alert do not matter.
bool alerted(const TestApp &app, const QString &title)
{
    return std::any_of(app.alerts.shown.cbegin(), app.alerts.shown.cend(),
                       [&](const platform::Alert &a) { return a.title == title; });
}

// Title expected when the kept file cannot be read and is moved aside as a backup.
const QString setAsideAlert = QStringLiteral("無法讀取暫存的購物車，已另存備份");

} // namespace

class TstUserDataStore : public QObject
{
    Q_OBJECT

private slots:
    void keptPerUser_data();
    void keptPerUser();
    void filesArePrivate();
    void damagedFileIsSetAside_data();
    void damagedFileIsSetAside();
    void unansweredSubmissionIsKept();
    void answeredSubmissionLeavesWhatWasNotPlaced();
    void deletedOrderTakesItsLinesAlong();
    void loginGoesBackToTheCart_data();
    void loginGoesBackToTheCart();
    void loginSettlesAnUnansweredSubmission();
    void normalOrderComesBackToItsItemsPage();
};

// restart rebuilds the app on the same folder instead of ending the session; the cart comes back
// (2 orders) only when the last login is E1.
void TstUserDataStore::keptPerUser_data()
{
    QTest::addColumn<bool>("restart");
    QTest::addColumn<QStringList>("laterLogins");
    QTest::addColumn<int>("expected");

    QTest::newRow("same user after restart") << true << QStringList{"E1"} << 2;
    QTest::newRow("same user after logout") << false << QStringList{"E1"} << 2;
    QTest::newRow("other user after restart") << true << QStringList{"E2"} << 0;
    QTest::newRow("other user after logout") << false << QStringList{"E2"} << 0;
    QTest::newRow("first user after the other") << false << QStringList{"E2", "E1"} << 2;
    QTest::newRow("first user after the other, restarted") << true << QStringList{"E2", "E1"} << 2;
}

void TstUserDataStore::keptPerUser()
{
    QFETCH(bool, restart);
    QFETCH(QStringList, laterLogins);
    QFETCH(int, expected);

    // The temporary folder plays the device storage shared by every TestApp built on its path; it
    // is removed when the test ends.
    QTemporaryDir device;
    auto app = std::make_unique<TestApp>(device.path());
    logIn(*app, "E1");
    const QList<model::Order> cart = sampleCart();
    app->context->cart().setCartOrders(cart);

    for (const QString &user : laterLogins) {
        if (restart)
            app = std::make_unique<TestApp>(device.path());
        else
            app->context->endSession();
        // After a logout or restart nothing is loaded until someone logs in.
        QVERIFY(app->context->cart().cartOrders().isEmpty());
        logIn(*app, user);
        // Only the last login is checked; an earlier E2 login writes its own two orders, which
        // must not leak into E1's cart.
        if (user != laterLogins.last())
            // Another user's work on the same device never reaches the first user's file.
            app->context->cart().setCartOrders(
                {sampleOrder("C0002", "M-900", 1, 1, 1), sampleOrder("C0002", "M-901", 1, 1, 1)});
    }
    const QList<model::Order> restored = app->context->cart().cartOrders();
    QCOMPARE(restored.size(), expected);
    if (expected > 0) {
        QCOMPARE(restored, cart); // every field, the floats to the bit
        QCOMPARE(app->context->cart().cartConfirmLines().size(), 4);
        // Computed with the same float expressions as the store, 30.03 + 13218.75, so the compare
        // can be exact.
        QCOMPARE(app->context->cart().cartConfirmAmount(), 100.1f * 0.3f + 3 * (352.5f * 12.5f));
    }
    // No row involves a damaged file, so the set-aside alert must never show.
    QVERIFY(!alerted(*app, setAsideAlert));
}

void TstUserDataStore::filesArePrivate()
{
    QTemporaryDir device;
    const QString folder = device.filePath("data");
    TestApp app(folder);
    logIn(app, "E1");
    app.context->cart().setCartOrders(sampleCart());
    const QString file = app.context->userData().filePath();
    QVERIFY(!file.isEmpty());
    // The user id must not appear in the path, even though each user gets a separate file.
    QVERIFY2(!file.contains("E1"), "the file name tells nothing of the user");
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(folder).constData(), &st), 0);
    // Only permission bits are compared: the folder the app created is owner-only.
    QCOMPARE(st.st_mode & 0777, 0700u);
    // The empty suffix is the database file itself; the -wal file may not exist yet and is then
    // skipped.
    for (const QString &part : {QString(), QStringLiteral("-wal")}) {
        if (!QFile::exists(file + part))
            continue;
        QCOMPARE(::stat(QFile::encodeName(file + part).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }
    // A second connection under its own name reads the journal mode; the inner scope drops db and
    // query before removeDatabase, which Qt expects of a connection still in use.
    QSqlDatabase::addDatabase("QSQLITE", "peek").setDatabaseName(file);
    {
        QSqlDatabase db = QSqlDatabase::database("peek");
        QSqlQuery q(db);
        QVERIFY(q.exec("PRAGMA journal_mode") && q.next());
        QCOMPARE(q.value(0).toString(), QStringLiteral("wal"));
    }
    QSqlDatabase::removeDatabase("peek");
}

void TstUserDataStore::damagedFileIsSetAside_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("setAside");

    // An empty table name means the whole file is overwritten with content; otherwise content
    // replaces the value kept under that key.
    QTest::newRow("not a database") << QByteArray() << QByteArray(4096, 'x') << true;
    // The length is given explicitly so the embedded zero bytes are kept in the array.
    QTest::newRow("half a database header")
        << QByteArray() << QByteArray("SQLite format 3\0\x10\0\x01\x01", 20) << true;
    QTest::newRow("cart that is not JSON")
        << QByteArray("cart") << QByteArray("{\"orders\":[") << true;
    QTest::newRow("order without an id")
        << QByteArray("cart") << QByteArray(R"({"orders":[{"orderPage":1}]})") << true;
    QTest::newRow("sending line without an id")
        << QByteArray("sending") << QByteArray(R"({"sentAt":1,"lines":[{"matnr":"M"}]})") << true;
    // The remembered header is kept per customer under its own key, and must parse as an order.
    QTest::newRow("remembered header that is not an order")
        << QByteArray("header:C0001") << QByteArray(R"({"orderPage":0})") << true;
    // SQLite treats a zero-length file as a new, empty database, so nothing is set aside and no
    // alert shows.
    QTest::newRow("empty file: a new database") << QByteArray() << QByteArray() << false;
}

void TstUserDataStore::damagedFileIsSetAside()
{
    QFETCH(QByteArray, table);
    QFETCH(QByteArray, content);
    QFETCH(bool, setAside);

    QTemporaryDir device;
    QString file;
    {
        TestApp app(device.path());
        logIn(app, "E1");
        app.context->cart().setCartOrders(sampleCart());
        file = app.context->userData().filePath();
    }
    if (table.isEmpty()) {
        // Removing the write-ahead log and shared-memory files keeps SQLite from replaying earlier
        // pages over the new content.
        QFile::remove(file + "-wal");
        QFile::remove(file + "-shm");
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(content);
    } else {
        QSqlDatabase::addDatabase("QSQLITE", "spoil").setDatabaseName(file);
        {
            QSqlDatabase db = QSqlDatabase::database("spoil");
            QSqlQuery q(db);
            // INSERT OR REPLACE needs the kept table that the first app created, and overwrites
            // the row for that key.
            q.prepare("INSERT OR REPLACE INTO kept (key, value) VALUES (?, ?)");
            q.addBindValue(QString::fromLatin1(table));
            q.addBindValue(content);
            QVERIFY(q.exec());
        }
        QSqlDatabase::removeDatabase("spoil");
    }

    TestApp app(device.path());
    logIn(app, "E1");
    QCOMPARE(alerted(app, setAsideAlert), setAside);
    // Cart and pending lines are empty in every row, whether the file was set aside or was new.
    QVERIFY(app.context->cart().cartOrders().isEmpty());
    QVERIFY(app.context->cart().sendingLines().isEmpty());
    // The backup stays beside the data, named with the .damaged- marker.
    const QStringList aside = QDir(device.path()).entryList({"*.damaged-*"}, QDir::Files);
    QCOMPARE(!aside.isEmpty(), setAside);

    // The fresh file keeps what comes next, without another alert.
    app.context->cart().setCartOrders(sampleCart().mid(0, 1));
    TestApp later(device.path());
    logIn(later, "E1");
    QCOMPARE(later.context->cart().cartOrders().size(), 1);
    QVERIFY(!alerted(later, setAsideAlert));
}

void TstUserDataStore::unansweredSubmissionIsKept()
{
    QTemporaryDir device;
    QList<model::OrderConfirm> sent;
    {
        TestApp app(device.path());
        logIn(app, "E1");
        app.context->cart().setCartOrders(sampleCart());
        sent = app.context->cart().cartConfirmLines();
        // Records the lines and the send time, 1000 s, before any answer is known.
        app.context->cart().beginSubmission(sent, 1000.0);
        // The process ends here, before any answer.
    }
    TestApp app(device.path());
    app.clock.set(QDateTime::fromSecsSinceEpoch(1030));
    logIn(app, "E1");
    QCOMPARE(app.context->cart().sendingLines(), sent);
    QCOMPARE(app.context->cart().sentAt(), 1000.0);
    // The cart's lines keep the ids that were sent, copies included.
    QStringList sentIds, nowIds;
    for (const auto &l : sent)
        sentIds << l.orderSeq;
    for (const auto &l : app.context->cart().cartConfirmLines())
        nowIds << l.orderSeq;
    // Ids stay the same across a restart, so asking again later refers to the same lines.
    QCOMPARE(nowIds, sentIds);
    // A submission sent 30 s ago may still be running in SAP: the guard holds.
    QVERIFY(!app.context->gateway().submissionGuard().admit());
    // At 1030 s the guard refuses and at 1061 s it admits, so the hold lasts more than 30 s and at
    // most 61 s after sending.
    app.clock.set(QDateTime::fromSecsSinceEpoch(1061));
    QVERIFY(app.context->gateway().submissionGuard().admit());
}

void TstUserDataStore::answeredSubmissionLeavesWhatWasNotPlaced()
{
    QTemporaryDir device;
    {
        TestApp app(device.path());
        logIn(app, "E1");
        app.context->cart().setCartOrders(sampleCart());
        app.context->cart().beginSubmission(app.context->cart().cartConfirmLines(), 1000.0);
        const model::Order second = app.context->cart().cartOrders().at(1);
        model::Order back = second;
        // finishSubmission is given the orders that go back to the cart: here only the second
        // order, cut to one copy.
        back.orderPage = 1;
        app.context->cart().markPlaced(second.orderSeq);
        app.context->cart().finishSubmission({back});
    }
    TestApp app(device.path());
    logIn(app, "E1");
    QVERIFY(app.context->cart().sendingLines().isEmpty());
    QCOMPARE(app.context->cart().cartOrders().size(), 1);
    // Its placed first id is spent; the line going back gets a new one.
    const auto lines = app.context->cart().cartConfirmLines();
    QCOMPARE(lines.size(), 1);
    // The order keeps the id marked placed, while its new line gets a fresh one so a placed id is
    // not sent again.
    QVERIFY(lines.first().orderSeq != app.context->cart().cartOrders().first().orderSeq);
    // With the submission finished, nothing is pending and the guard admits at once.
    QVERIFY(app.context->gateway().submissionGuard().admit());
}

void TstUserDataStore::deletedOrderTakesItsLinesAlong()
{
    QTemporaryDir device;
    {
        TestApp app(device.path());
        logIn(app, "E1");
        app.context->cart().setCartOrders(sampleCart());
        app.context->cart().beginSubmission(app.context->cart().cartConfirmLines(), 1000.0);
        // Drops the first order while its line is still pending.
        app.context->cart().setCartOrders(app.context->cart().cartOrders().mid(1));
    }
    TestApp app(device.path());
    logIn(app, "E1");
    // The three lines left are the second order's three copies, each tied by rootSeq to that
    // order.
    QCOMPARE(app.context->cart().sendingLines().size(), 3);
    for (const auto &line : app.context->cart().sendingLines())
        QCOMPARE(line.rootSeq, app.context->cart().cartOrders().first().orderSeq);
}

// C0001 is in the customer list the flow answers with, C9999 is not; the credits are set around
// the cart's value of about 13248.
void TstUserDataStore::loginGoesBackToTheCart_data()
{
    QTest::addColumn<QString>("kunnr");
    QTest::addColumn<double>("credit");
    QTest::addColumn<bool>("opensCart");
    QTest::addColumn<QStringList>("alerts");

    const QString kept = QStringLiteral("購物車中有 2 筆未送出的訂單");
    // The cart is worth 100.1 × 0.3 + 3 × 352.5 × 12.5 ≈ 13248.
    QTest::newRow("customer in the list, within credit")
        << "C0001" << 50000.0 << true << QStringList{kept};
    // At 5000 the cart is over the credit: the cart still opens, with a second alert after the
    // count alert.
    QTest::newRow("customer in the list, over today's credit")
        << "C0001" << 5000.0 << true << QStringList{kept, "已超過信用額度，無法在下單"};
    QTest::newRow("customer no longer in the list")
        << "C9999" << 50000.0 << false << QStringList{kept, "無法繼續未送出的訂單"};
}

// The kept cart is written under E10001 with the row's customer; the flow then starts a new
// session on the same folder.
void TstUserDataStore::loginGoesBackToTheCart()
{
    QFETCH(QString, kunnr);
    QFETCH(double, credit);
    QFETCH(bool, opensCart);
    QFETCH(QStringList, alerts);

    QTemporaryDir device;
    {
        TestApp app(device.path());
        logIn(app, "E10001");
        QList<model::Order> cart = sampleCart();
        for (model::Order &o : cart)
            o.orderCustomer.kunnr = kunnr;
        app.context->cart().setCartOrders(cart);
    }
    OrderFlow flow(device.path());
    flow.answer("ZBAPI_GET_CUSTOMER_CREDIT",
                OrderFlow::ok({{"custCredit", QJsonObject{{"pOblig", credit}}}}));
    flow.answer("ZSD_GET_CUST_CONTRACT2", OrderFlow::ok({{"custContract2List", QJsonArray{}}}));
    flow.app.context->beginSession();
    // A kept cart sets the resume flag, which resumeOrder then acts on.
    QVERIFY(flow.app.context->takeResumePending());
    flow.app.context->routes().resumeOrder();
    // Runs the scripted replies so the resume steps finish before checking.
    flow.settle();

    QStringList titles;
    for (const platform::Alert &a : flow.app.alerts.shown)
        titles << a.title;
    QCOMPARE(titles, alerts);
    // The contract screen is on top only when the cart may be used.
    auto *contracts = qobject_cast<order::ContractViewController *>(flow.app.navigator.top());
    QCOMPARE(contracts != nullptr, opensCart);
    if (opensCart) {
        QCOMPARE(contracts->cartButtonText(), QStringLiteral("購物車(2)"));
        // The credit is kept as a float, so it is compared to the row's value cast the same way.
        QCOMPARE(flow.app.context->cart().creditValue(), float(credit));
        // The credit check works from the kept cart's value.
        QCOMPARE(flow.app.context->cart().nowOrderValue(),
                 context::OrderCartStore::ordersValue(flow.app.context->cart().cartOrders()));
    } else {
        // When the customer is gone the cart is emptied, and a later login on the device finds
        // nothing either.
        QVERIFY(flow.app.context->cart().cartOrders().isEmpty());
        // Emptied on the device as well.
        TestApp later(device.path());
        logIn(later, "E10001");
        QVERIFY(later.context->cart().cartOrders().isEmpty());
    }
}

void TstUserDataStore::loginSettlesAnUnansweredSubmission()
{
    QTemporaryDir device;
    QList<model::OrderConfirm> sent;
    {
        TestApp app(device.path());
        logIn(app, "E10001");
        app.context->cart().setCartOrders(sampleCart());
        sent = app.context->cart().cartConfirmLines();
        app.context->cart().beginSubmission(sent, 1000.0);
    }
    OrderFlow flow(device.path());
    // 30 s after the send time, still inside the guard's hold.
    flow.app.clock.set(QDateTime::fromSecsSinceEpoch(1030));
    flow.app.context->beginSession();
    QVERIFY(flow.app.context->takeResumePending());
    flow.app.context->routes().resumeOrder();
    flow.settle();

    auto *confirm = qobject_cast<order::OrderConfirmViewController *>(flow.app.navigator.top());
    QVERIFY(confirm);
    // The guard holds: nothing went out, the lines wait, the user is told.
    QCOMPARE(flow.requests("ZSD_CREATE_EIP_ORDER2"), 0);
    // The only alert is the one asking to try again; the guard blocks the send.
    QCOMPARE(flow.app.alerts.shown.size(), 1);
    QCOMPARE(flow.app.alerts.shown.first().title, QStringLiteral("請稍後再試"));
    const auto statusTexts = [confirm] {
        QStringList out;
        for (const QVariantMap &r : static_cast<platform::RowsModel *>(confirm->lines())->rows())
            out << r.value("statusText").toString();
        return out;
    };
    // All four lines wait in the checking state, and Confirm stays offered for the next try.
    QCOMPARE(statusTexts(), QStringList(4, QStringLiteral("確認中…")));
    QVERIFY(confirm->buttonRow().contains(order::OrderConfirmViewController::Button::Confirm));

    // A minute later the same ids are asked about again.
    flow.app.clock.set(QDateTime::fromSecsSinceEpoch(1061));
    QJsonArray answers;
    for (int i = 0; i < sent.size(); ++i)
        answers.append(QJsonObject{{"orderSeq", sent.at(i).orderSeq},
                                   {"returnCode", i == 3 ? "E" : "S"},
                                   {"otVbeln", i == 3 ? "" : QString("00100%1").arg(i)},
                                   {"returnMsg", i == 3 ? "信用額度不足" : "ok"}});
    flow.answer("ZSD_CREATE_EIP_ORDER2", OrderFlow::ok({{"orderList", answers}}));
    confirm->buttonAction(order::OrderConfirmViewController::Button::Confirm);
    flow.settle();

    QCOMPARE(flow.requests("ZSD_CREATE_EIP_ORDER2"), 1);
    QStringList ids;
    for (const QJsonValue &l :
         flow.lastRequest("ZSD_CREATE_EIP_ORDER2")->body().value("eipOrder2List").toArray())
        ids << l.toObject().value("orderSeq").toString();
    QStringList sentIds;
    for (const auto &l : sent)
        sentIds << l.orderSeq;
    // Confirm sends the same ids as before, so the server can match them to the first attempt.
    QCOMPARE(ids, sentIds);
    QCOMPARE(statusTexts(), (QStringList{"下單成功", "下單成功", "下單成功", "下單失敗"}));
    // The refused copy goes back to the cart; nothing is in doubt any more.
    QCOMPARE(flow.app.context->cart().cartOrders().size(), 1);
    QCOMPARE(flow.app.context->cart().cartOrders().first().orderPage, 1);
    TestApp later(device.path());
    logIn(later, "E10001");
    // The outcome is saved, so a later login has nothing pending.
    QVERIFY(later.context->cart().sendingLines().isEmpty());
    QCOMPARE(later.context->cart().cartOrders().size(), 1);
}

void TstUserDataStore::normalOrderComesBackToItsItemsPage()
{
    QTemporaryDir device;
    model::Order entered;
    QStringList headerRows, itemRows;
    {
        OrderFlow flow(device.path());
        flow.app.context->beginSession();
        // Row numbers below follow the items screen OrderFlow builds: row 0 opens a picker, row 3
        // takes an entered value.
        auto *items = flow.openItems();
        QVERIFY(items);
        items->selectRow(0);
        auto *pick = qobject_cast<context::SelectDataViewController *>(flow.app.navigator.top());
        QVERIFY(pick);
        pick->selectRow(1);
        flow.settle();
        items->selectRow(3);
        QVERIFY(flow.app.alerts.tap("確定", "4"));
        items->copyOrderAction();
        flow.app.pickers.pick(1);
        flow.settle();
        entered = items->header()->order();
        // Picking entry 1 in the copy picker ends with orderPage 2.
        QCOMPARE(entered.orderPage, 2);
        headerRows = rowValues(*items->header());
        itemRows = rowValues(*items);
        // The app ends here.
    }
    OrderFlow flow(device.path());
    flow.app.context->beginSession();
    // The draft left on the items page sets the resume flag, which brings the user back to that
    // page.
    QVERIFY(flow.app.context->takeResumePending());
    flow.app.context->routes().resumeOrder();
    flow.settle();

    auto *items = qobject_cast<order::OrderItemsViewController *>(flow.app.navigator.top());
    QVERIFY(items);
    QCOMPARE(items->header()->order(), entered);
    QCOMPARE(rowValues(*items), itemRows);
    QVERIFY(items->copyCountShown());
    // The credit check starts from the order as it stands.
    QCOMPARE(flow.app.context->cart().nowOrderValue(), entered.cartValue());
    // Unlike a kept cart, returning to a draft shows no alert.
    QVERIFY(flow.app.alerts.shown.isEmpty());

    // Back on the header, it shows as it was (the shipping point is offered once the
    // screen shows); back on the order type screen the order is given up, on the
    // device too.
    order::OrderHeaderViewController *header = items->header();
    // The first pop returns to the header page, which must show the rows it had before the
    // restart.
    flow.app.navigator.pop(false);
    flow.settle();
    QCOMPARE(rowValues(*header), headerRows);
    // Leaving the header for the order type screen drops the draft, so a later login finds nothing
    // to resume.
    flow.app.navigator.pop(false);
    flow.settle();
    QVERIFY(!flow.app.context->cart().draft());
    TestApp later(device.path());
    logIn(later, "E10001");
    QVERIFY(!later.context->takeResumePending());
}

QTEST_GUILESS_MAIN(TstUserDataStore)
#include "tst_user_data_store.moc"
