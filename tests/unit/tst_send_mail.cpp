// The notice mail after a submission: which lines are offered, the required member
// that must be chosen by hand, the editor's and picker's rules, and the one request
// that carries only the ticked lines.
#include "OrderFlow.h"
#include "order/ChoiceMailViewController.h"
#include "order/EditOrderViewController.h"
#include "order/EditSentMailViewController.h"
#include "order/SendMailViewController.h"
#include "platform/RowsModel.h"

#include <QTest>

using namespace kova;
using namespace kova::test;
using order::ChoiceMailViewController;
using order::EditSentMailViewController;
using order::SendMailViewController;

namespace {
// Builds a placed order line with fixed customer and material. orderSeq derives from the order
// number, so a line with an empty number gets "SEQ-".
model::OrderConfirm placed(const QString &sapOrderNo, model::SapOrderStatus status)
{
    model::OrderConfirm line;
    line.orderSeq = "SEQ-" + sapOrderNo;
    line.sapOrderNo = sapOrderNo;
    line.orderStatus = status;
    line.kunwe = "C0001";
    line.kunweName = "台北建設";
    line.matnr = "M-100";
    line.matnrName = "水泥50kg";
    // Quantity 3.0 times price 100.0 gives the 300.0 that the read-only info screen shows in its
    // last row.
    line.kwmeng = "3.0";
    line.kbetr = "100.0";
    line.vkorg = "1100";
    line.orderUserName = "王小明";
    return line;
}

// A notice-group member as the service sends it: type "1" members become one-of rows in the
// picker, type "0" contacts any-of rows. The email derives from the id.
QJsonObject member(const char *id, const char *name, const char *type)
{
    return {{"userID", id},
            {"nachn", name},
            {"vorna", ""},
            {"email", QString(id) + "@kova.tw"},
            {"type", type}};
}

// Scripts the notice-group and sendMail answers, pushes a SendMailViewController over three placed
// lines and waits for it to load.
struct Mail : OrderFlow
{
    // `required`: the notice group has members that one of must be chosen by hand.
    explicit Mail(bool required = true, bool group = true)
    {
        // The contacts always come. With required, the two type "1" members are prepended, giving
        // picker rows N1, N2, N3, N4.
        QJsonArray list{member("N3", "陳聯絡", "0"), member("N4", "黃聯絡", "0")};
        if (required) {
            list.prepend(member("N2", "林主管", "1"));
            list.prepend(member("N1", "張主管", "1"));
        }
        // When the group request is refused, lines have no recipients and need no choice by hand.
        if (group)
            answer("getNoticeGroupUserList", ok({{"list", list}}));
        else
            refuse("getNoticeGroupUserList");
        // Scripted before the screen exists, so any later send finds an answer.
        answer("sendMail", ok({}));
        // The middle line failed and has no order number. Only the other two are offered: row 0 is
        // 0010000101, row 1 is 0010000102.
        auto screen = std::make_unique<SendMailViewController>(
            *app.context,
            QList<model::OrderConfirm>{placed("0010000101", model::SapOrderStatus::success),
                                       placed("", model::SapOrderStatus::fail),
                                       placed("0010000102", model::SapOrderStatus::success)});
        // Counts each run of the closure so tests can check when the success is reported.
        screen->setSentSuccessClosure([this] { ++sentSuccess; });
        app.navigator.push(std::move(screen));
        // Lets the notice-group request answer before tests read the table.
        settle();
        send = qobject_cast<SendMailViewController *>(app.navigator.top());
    }
    // Returns null when the top screen is of another type, which tests use to check navigation.
    template <typename T> T *top() const { return qobject_cast<T *>(app.navigator.top()); }
    // Picks the members at these rows of the picker on top and saves.
    void choose(const QList<int> &rows)
    {
        auto *picker = top<ChoiceMailViewController>();
        for (int row : rows)
            picker->selectRow(row);
        // Saving the picker hands the choice back; settle lets the screens update.
        picker->saveAction();
        settle();
    }
    QJsonArray sentList() const
    {
        // Body of the last sendMail request; the ticked lines are under sendMailList.
        return lastRequest("sendMail")->body().value("sendMailList").toArray();
    }
    SendMailViewController *send = nullptr;
    int sentSuccess = 0;
};
} // namespace

class TestSendMail : public QObject
{
    Q_OBJECT

private slots:
    void offersPlacedLinesWithDefaultRecipients();
    void requiredMemberIsChosenByHand();
    void pickerRadioAndToggle();
    void editorRefusals_data();
    void editorRefusals();
    void editorSavesItsFieldsAgain();
    void withoutNoticeGroupTicksDirectly();
    void sendsOnlyTickedLines();
    void failedSendStays();
    void lineOpensReadOnly();
};

void TestSendMail::offersPlacedLinesWithDefaultRecipients()
{
    Mail m;
    QVERIFY(m.send);
    QCOMPARE(m.send->title(), QString("發送通知"));
    QCOMPARE(m.send->tableArray().size(), 2); // the refused line is not offered
    for (const auto &entry : m.send->tableArray()) {
        // With required members, every line needs a choice by hand and starts unticked; its
        // default recipients are the two contacts only.
        QVERIFY(entry.needSelectMember);
        QVERIFY(!entry.wantSendMail);
        QCOMPARE(entry.mailList.size(), 2);
        QCOMPARE(entry.mailList.first().name, QString("陳聯絡"));
    }
}

void TestSendMail::requiredMemberIsChosenByHand()
{
    Mail m;
    // Ticking a line that needs a choice raises an alert and leaves the line unticked.
    m.send->checkAction(0);
    QCOMPARE(m.app.alerts.shown.first().title, QString("請手動選擇人員"));
    QCOMPARE(m.app.alerts.buttonTitles(), (QStringList{"取消", "選擇"}));
    QVERIFY(!m.send->tableArray().at(0).wantSendMail);
    QVERIFY(m.app.alerts.tap("選擇"));
    m.settle();
    // The editor opens with the picker over it at once, recipients cleared.
    auto *picker = m.top<ChoiceMailViewController>();
    QVERIFY(picker);
    QCOMPARE(picker->title(), QString("選擇人員"));
    QVERIFY(picker->selectArray().isEmpty());
    m.choose({1, 2}); // 林主管 and 陳聯絡
    auto *editor = m.top<EditSentMailViewController>();
    QVERIFY(editor);
    QCOMPARE(editor->sentMailOrderConfirm().mailList.size(), 2);
    // Saving the editor returns to the send screen and ticks the line with the car number and
    // remark.
    editor->saveAction("ABC-123", "午後卸貨");
    m.settle();
    QCOMPARE(m.top<SendMailViewController>(), m.send);
    const auto &entry = m.send->tableArray().at(0);
    QVERIFY(entry.wantSendMail);
    QCOMPARE(entry.carNo, QString("ABC-123"));
    QCOMPARE(entry.remark, QString("午後卸貨"));
    // The chosen required member comes first among the recipients.
    QCOMPARE(entry.mailList.first().name, QString("林主管"));
}

void TestSendMail::pickerRadioAndToggle()
{
    Mail m;
    m.send->editAction(0);
    m.settle();
    m.top<EditSentMailViewController>()->selectMailAction();
    m.settle();
    auto *picker = m.top<ChoiceMailViewController>();
    // Starts with the line's recipients: the two contacts.
    QCOMPARE(picker->selectArray().size(), 2);
    // The required members are one-of rows (radio marks), the contacts any-of rows.
    QList<bool> oneOf;
    for (const auto &row : static_cast<platform::RowsModel *>(picker->rows())->rows())
        oneOf << row.value("oneOf").toBool();
    // Rows 0 and 1 are the required members, rows 2 and 3 the contacts.
    QCOMPARE(oneOf, (QList<bool>{true, true, false, false}));
    picker->selectRow(0); // 張主管
    picker->selectRow(1); // 林主管 replaces 張主管
    picker->selectRow(2); // 陳聯絡 off
    QStringList names;
    for (const auto &s : picker->selectArray())
        names << s.userName;
    // The contact toggled off leaves, the kept contact stays first, and the one-of member that
    // replaced another ends the list.
    QCOMPARE(names, (QStringList{"黃聯絡", "林主管"}));
}

void TestSendMail::editorRefusals_data()
{
    QTest::addColumn<bool>("required");
    QTest::addColumn<QString>("step"); // "delete:N" or "save"
    QTest::addColumn<QString>("alert");
    QTest::newRow("deleting a required member") << true << "delete:0"
                                                << "無法刪除必選人員";
    QTest::newRow("saving without a required member") << true << "save"
                                                      << "請選擇必選人員";
    QTest::newRow("saving without anybody") << false << "save"
                                            << "請選擇一定要選擇一位人員";
}

void TestSendMail::editorRefusals()
{
    QFETCH(bool, required);
    QFETCH(QString, step);
    QFETCH(QString, alert);
    Mail m(required);
    m.send->editAction(0);
    m.settle();
    auto *editor = m.top<EditSentMailViewController>();
    QCOMPARE(editor->title(), QString("輸入發送資訊"));
    if (step.startsWith("delete")) {
        editor->selectMailAction();
        m.settle();
        m.choose({0}); // 張主管 joins the two contacts
        // Index 2 holds the required member added after the two contacts. Deleting it is refused,
        // so the list stays at three.
        editor->deleteAction(2);
        QCOMPARE(editor->sentMailOrderConfirm().mailList.size(), 3);
        editor->deleteAction(0); // a contact goes
        QCOMPARE(editor->sentMailOrderConfirm().mailList.size(), 2);
        // Deleting the required member again, now last, is refused too; alerts.shown.first() still
        // holds the first refusal, which has the same title.
        editor->deleteAction(editor->sentMailOrderConfirm().mailList.size() - 1);
    } else {
        if (!required) { // nobody left
            editor->deleteAction(0);
            editor->deleteAction(0);
        }
        // Saves with an empty car number and remark.
        editor->saveAction("", "");
    }
    // Each refusal offers to go and edit. Tapping it opens the picker, and the line stays
    // unticked.
    QCOMPARE(m.app.alerts.shown.first().title, alert);
    QCOMPARE(m.app.alerts.buttonTitles(), (QStringList{"取消", "前往編輯"}));
    QVERIFY(m.app.alerts.tap("前往編輯"));
    m.settle();
    QVERIFY(m.top<ChoiceMailViewController>());
    QVERIFY(!m.send->tableArray().at(0).wantSendMail);
}

void TestSendMail::editorSavesItsFieldsAgain()
{
    Mail m(false);
    m.send->editAction(1);
    m.settle();
    m.top<EditSentMailViewController>()->saveAction("A-1", "first");
    m.settle();
    m.send->editAction(1);
    m.settle();
    // A second save overwrites both fields; an empty remark clears the earlier one.
    m.top<EditSentMailViewController>()->saveAction("B-2", "");
    m.settle();
    QCOMPARE(m.send->tableArray().at(1).carNo, QString("B-2"));
    QCOMPARE(m.send->tableArray().at(1).remark, QString());
}

void TestSendMail::withoutNoticeGroupTicksDirectly()
{
    Mail m(false, false);
    // With the group refused, a line needs no choice, so ticking it raises no alert.
    QVERIFY(!m.send->tableArray().at(0).needSelectMember);
    QVERIFY(m.send->tableArray().at(0).mailList.isEmpty());
    m.send->checkAction(0);
    QVERIFY(m.app.alerts.shown.isEmpty());
    m.send->sendMailAction();
    m.settle();
    QCOMPARE(m.sentList().size(), 1);
    // The request still goes out, with an empty recipient list.
    QCOMPARE(m.sentList().at(0).toObject().value("mailList").toArray().size(), 0);
}

void TestSendMail::sendsOnlyTickedLines()
{
    Mail m(false);
    // Sending with nothing ticked alerts and makes no request.
    m.send->sendMailAction();
    QCOMPARE(m.app.alerts.shown.first().title, QString("請至少選擇一筆資料"));
    QCOMPARE(m.requests("sendMail"), 0);
    QVERIFY(m.app.alerts.tap("確定"));
    m.send->checkAction(1);
    m.send->checkAction(0);
    m.send->checkAction(0); // unticked again
    m.send->sendMailAction();
    m.settle();
    QCOMPARE(m.requests("sendMail"), 1);
    const QJsonObject entry = m.sentList().at(0).toObject();
    QCOMPARE(m.sentList().size(), 1);
    QCOMPARE(entry.value("otVbeln").toString(), QString("0010000102"));
    QCOMPARE(entry.value("userId").toString(), QString("E10001"));
    // The two default contacts go as recipients.
    QCOMPARE(entry.value("mailList").toArray().size(), 2);
    QCOMPARE(m.app.alerts.shown.first().title, QString("成功"));
    QCOMPARE(m.sentSuccess, 0); // only once the user has seen it
    QVERIFY(m.app.alerts.tap("確定"));
    m.settle();
    QCOMPARE(m.sentSuccess, 1);
    // After the success alert is confirmed, the send screen leaves the navigator.
    QVERIFY(!m.top<SendMailViewController>());
}

void TestSendMail::failedSendStays()
{
    Mail m(false);
    // Scripted after construction, so the refusal replaces the earlier answer for sendMail.
    m.refuse("sendMail", "99", "郵件伺服器無回應");
    m.send->checkAction(0);
    m.send->sendMailAction();
    m.settle();
    QCOMPARE(m.app.alerts.shown.first().title, QString("失敗"));
    QCOMPARE(m.app.alerts.shown.first().message, QString("郵件伺服器無回應"));
    QVERIFY(m.app.alerts.tap("確定"));
    QCOMPARE(m.top<SendMailViewController>(), m.send);
    // After a failure, the screen stays on top with the line still ticked, so the user can send
    // again.
    QVERIFY(m.send->tableArray().at(0).wantSendMail);
    QCOMPARE(m.sentSuccess, 0);
    // The progress indicator must be hidden again after the refusal.
    QVERIFY(!m.app.progress.isShown());
}

void TestSendMail::lineOpensReadOnly()
{
    Mail m;
    // Selecting row 1 opens the read-only order screen for 0010000102, which has no save button.
    m.send->selectRow(1);
    auto *info = m.top<order::EditOrderViewController>();
    QVERIFY(info);
    QCOMPARE(info->title(), QString("訂單資訊"));
    QVERIFY(!info->saveShown());
    const auto *rows = static_cast<platform::RowsModel *>(info->rows());
    QCOMPARE(rows->count(), 9);
    QCOMPARE(rows->row(0).value("value").toString(), QString("0010000102"));
    // The last row shows the amount, 3.0 × 100.0, with a currency sign.
    QCOMPARE(rows->row(8).value("value").toString(), QString("¥300.0"));
}

QTEST_GUILESS_MAIN(TestSendMail)
#include "tst_send_mail.moc"
