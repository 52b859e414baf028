// The message board in a real window against kova-gateway, by taps and keys: the board
// tab, a board's messages paged to the end, a message's replies, a reply with a photo
// from the photo folder, deleting it, a new message with a photo, deleting that, and
// the same screens on a small phone. Each screen is saved under screenshots/board-*.
#include "UiHarness.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

using namespace kova::test;

class TestUiBoard : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void boardsMessagesRepliesPostAndDelete();
    void smallPhone();

private:
    // Answers the alert on screen by its button, after checking its title.
    static bool answer(UiHarness &ui, const QString &title, const QString &button)
    {
        if (ui.textOf(QStringLiteral("alertTitle"), 20'000) != title)
            return false;
        return ui.tap(QStringLiteral("alertButton_") + button) &&
               ui.waitGone(QStringLiteral("alertBox"));
    }
    static QQuickItem *within(UiHarness &ui, const QString &cell, const QString &child)
    {
        QQuickItem *row = ui.find(cell, 10'000);
        return row ? UiHarness::findWithin(row, child) : nullptr;
    }
    // Chooses the picture in the photo folder through "選擇方式" → "選擇照片".
    static bool choosePhoto(UiHarness &ui)
    {
        return ui.tap(QStringLiteral("addPhotoButton")) &&
               ui.textOf(QStringLiteral("alertTitle")) == QStringLiteral("選擇方式") &&
               ui.tap(QStringLiteral("alertButton_選擇照片")) &&
               ui.waitGone(QStringLiteral("alertBox")) && ui.tap(QStringLiteral("photo_0")) &&
               ui.waitGone(QStringLiteral("photoPickerSheet")) &&
               ui.find(QStringLiteral("selectImageView"));
    }

    QTemporaryDir m_photos;
};

void TestUiBoard::initTestCase()
{
    // The desktop's photo library: one tall photo, as a phone takes them.
    QImage photo(900, 1200, QImage::Format_RGB32);
    QPainter p(&photo);
    p.fillRect(photo.rect(), QColor(90, 140, 200));
    p.fillRect(QRect(0, 800, 900, 400), QColor(120, 110, 90));
    p.end();
    QVERIFY(photo.save(m_photos.filePath("site.jpg"), "JPEG", 90));
    qputenv("KOVA_PHOTO_DIR", m_photos.path().toLocal8Bit());
}

void TestUiBoard::boardsMessagesRepliesPostAndDelete()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    QVERIFY(ui.login());

    // The board tab lists the boards of the user's sales organisation and everybody's.
    QVERIFY(ui.tap("tab_1"));
    QTRY_COMPARE(ui.barTitle(), QString("留言版"));
    QVERIFY(ui.find("boardRow_2", 20'000));
    QCOMPARE(ui.textOf("boardRow_2"), QString("工地現場照片"));
    ui.screenshot("board-01-boards");
    // Pulled far enough, the header says that letting go reloads; it does.
    QString pulled;
    QVERIFY(ui.drag(ui.find("boardList"), 300, [&] { pulled = ui.textOf("pullDownHeaderText"); }));
    QCOMPARE(pulled, QString("放開開始更新"));
    QVERIFY(ui.waitGone("pullDownHeaderText", 20'000));
    QVERIFY(ui.find("boardRow_2"));

    // The site-photo board: pages follow one another as the end is reached.
    QVERIFY(ui.tap("boardRow_2"));
    QTRY_COMPARE(ui.barTitle(), QString("留言板"));
    QVERIFY(ui.find("boardCell_0", 20'000));
    ui.settle(1500); // portraits and photos arrive
    ui.screenshot("board-02-messages");
    QQuickItem *list = ui.find("messageList");
    QVERIFY(list);
    for (int i = 0; i < 80 && ui.textOf("pagedListFooter", 100) != QString("沒有更多留言"); ++i)
        ui.drag(list, -600);
    QCOMPARE(ui.textOf("pagedListFooter"), QString("沒有更多留言"));
    // The last page may have arrived during the last drag, its rows still below the view:
    // a person scrolls on to see them.
    for (int i = 0; i < 10 && !ui.find("boardCell_36", 100); ++i)
        ui.drag(list, -600);
    QVERIFY(ui.find("boardCell_36")); // all 37 messages, four pages
    ui.screenshot("board-03-last-page");
    // Back to the top by hand; a pull past it reloads the first page.
    for (int i = 0; i < 80 && !list->property("atYBeginning").toBool(); ++i)
        ui.drag(list, 600);
    QVERIFY(ui.waitGone("pullDownHeaderText", 20'000));
    ui.settle();

    // A tap on the message reads its replies.
    QVERIFY(ui.tap(within(ui, "boardCell_0", "contentText")));
    QTRY_COMPARE(ui.barTitle(), QString("回覆"));
    ui.settle(2000);
    ui.screenshot("board-04-replies");
    QVERIFY(ui.find("replyCell_2", 20'000));
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("留言板"));
    QVERIFY(ui.waitGone("replyList"));
    ui.settle();

    // The reply button answers: the text input has the keyboard at once.
    QVERIFY(ui.tap(within(ui, "boardCell_0", "replyButton")));
    QTRY_COMPARE(ui.barTitle(), QString("回覆"));
    QVERIFY(ui.find("replyCell_2", 20'000));
    ui.settle();
    ui.typeKeys("明天上午會到現場");
    QTRY_COMPARE(ui.textOf("newMessageTextView"), QString("明天上午會到現場"));
    QVERIFY(choosePhoto(ui));
    ui.screenshot("board-05-reply-with-photo");
    QVERIFY(ui.tap("sendButton"));
    QVERIFY(answer(ui, "新增成功", "確定"));
    QVERIFY(ui.find("replyCell_4", 20'000));
    QCOMPARE(
        UiHarness::findWithin(ui.find("replyCell_4"), "contentText")->property("text").toString(),
        QString("明天上午會到現場"));
    QCOMPARE(ui.textOf("newMessageTextView"), QString()); // emptied; the photo stays
    QVERIFY(ui.find("selectImageView"));
    ui.settle(1000);
    ui.screenshot("board-06-reply-sent");

    // The user's own reply can be deleted; Escape first leaves the sheet unanswered.
    QVERIFY(ui.tap(within(ui, "replyCell_4", "menuButton")));
    QCOMPARE(ui.textOf("alertTitle"), QString("刪除留言"));
    ui.key(Qt::Key_Escape);
    QVERIFY(ui.waitGone("alertBox"));
    QVERIFY(ui.find("replyCell_4"));
    QVERIFY(ui.tap(within(ui, "replyCell_4", "menuButton")));
    QVERIFY(ui.tap("alertButton_刪除"));
    QVERIFY(answer(ui, "已刪除留言", "確定"));
    QVERIFY(ui.waitGone("replyCell_4"));
    QVERIFY(ui.tap("cancelImageButton"));
    QVERIFY(ui.waitGone("selectImageView"));
    QVERIFY(ui.tap("backButton"));
    QTRY_COMPARE(ui.barTitle(), QString("留言板"));

    // A new message with a photo, posted from the screen over the tabs.
    QVERIFY(ui.tap("rightBarButton"));
    QTRY_COMPARE(ui.barTitle(), QString("新增留言"));
    ui.settle();
    QVERIFY(ui.tap("rightBarButton")); // nothing written yet
    QCOMPARE(ui.textOf("alertTitle"), QString("請輸入想說的話"));
    ui.key(Qt::Key_Return);
    QVERIFY(ui.waitGone("alertBox"));
    QCOMPARE(ui.barTitle(), QString("新增留言"));
    // The text has the keyboard again: typing goes on without a tap.
    ui.typeKeys("新的卸料口今天啟用");
    QTRY_COMPARE(ui.textOf("newMessageTextView"), QString("新的卸料口今天啟用"));
    QVERIFY(choosePhoto(ui));
    ui.screenshot("board-07-new-message");
    QVERIFY(ui.tap("rightBarButton"));
    QVERIFY(answer(ui, "新增成功", "確定"));
    QTRY_COMPARE(ui.barTitle(), QString("留言板"));
    QTRY_COMPARE(within(ui, "boardCell_0", "contentText")->property("text").toString(),
                 QString("新的卸料口今天啟用"));
    QVERIFY(within(ui, "boardCell_0", "contentImageView")->isVisible());
    ui.settle(1500);
    ui.screenshot("board-08-message-posted");

    // The author deletes it.
    QVERIFY(ui.tap(within(ui, "boardCell_0", "menuButton")));
    QVERIFY(ui.tap("alertButton_刪除"));
    QVERIFY(answer(ui, "已刪除留言", "確定"));
    QTRY_VERIFY(within(ui, "boardCell_0", "contentText")->property("text").toString() !=
                QString("新的卸料口今天啟用"));
    // Someone else's message has no menu.
    QVERIFY(!within(ui, "boardCell_0", "menuButton")->isVisible());
    ui.screenshot("board-09-deleted");

    // Back to the boards by Escape.
    ui.key(Qt::Key_Escape);
    QTRY_COMPARE(ui.barTitle(), QString("留言版"));
}

void TestUiBoard::smallPhone()
{
    UiHarness ui;
    QVERIFY2(ui.start(), qPrintable(ui.error()));
    ui.window()->resize(320, 568);
    QVERIFY(ui.login());
    QVERIFY(ui.tap("tab_1"));
    QVERIFY(ui.tap(ui.find("boardRow_2", 20'000)));
    QVERIFY(ui.find("boardCell_0", 20'000));
    ui.settle(1500);
    ui.screenshot("board-small-01-messages");
    QVERIFY(ui.tap(within(ui, "boardCell_0", "replyButton")));
    QVERIFY(ui.find("replyCell_1", 20'000));
    ui.settle(1000);
    ui.screenshot("board-small-02-replies");
    QVERIFY(ui.tap("backButton"));
    QVERIFY(ui.waitGone("replyList"));
    ui.settle();
    QVERIFY(ui.tap("rightBarButton"));
    QTRY_COMPARE(ui.barTitle(), QString("新增留言"));
    QVERIFY(ui.tap("addPhotoButton"));
    QCOMPARE(ui.textOf("alertTitle"), QString("選擇方式"));
    ui.screenshot("board-small-03-photo-way");
    // No camera on this machine: it says so.
    QVERIFY(ui.tap("alertButton_拍一張照片"));
    QVERIFY(answer(ui, "沒有相機", "確定"));
    QVERIFY(ui.tap("addPhotoButton"));
    QVERIFY(ui.tap("alertButton_選擇照片"));
    QVERIFY(ui.find("photo_0"));
    ui.settle(800);
    ui.screenshot("board-small-04-photo-library");
    // A file that is not a picture, by its path: a clear message, and nothing chosen.
    QTemporaryDir elsewhere;
    QFile notes(elsewhere.filePath("notes.jpg"));
    QVERIFY(notes.open(QIODevice::WriteOnly) && notes.write("會議紀錄\n") > 0);
    notes.close();
    QVERIFY(ui.type("photoPathField", notes.fileName()));
    ui.key(Qt::Key_Return);
    QVERIFY(answer(ui, "無法使用這張照片", "確定"));
    QVERIFY(!ui.find("selectImageView", 200));
    QVERIFY(ui.tap("addPhotoButton"));
    QVERIFY(ui.tap("alertButton_選擇照片"));
    QVERIFY(ui.tap("photo_0"));
    QVERIFY(ui.find("selectImageView"));
    ui.screenshot("board-small-05-new-message");
    // Closing leaves without posting.
    QVERIFY(ui.tap("leftBarButton"));
    QTRY_COMPARE(ui.barTitle(), QString("留言板"));
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiBoard test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ui_board.moc"
