// The board's screens against a real kova-gateway over HTTPS with the real photo
// pipeline: a new message with a photo from a file is posted, listed with the photo's
// size, its photo read back through its URL via the picture cache, then deleted by its
// author.
#include "LiveContext.h"
#include "board/AddBoardMessageViewController.h"
#include "board/BoardMessage.h"
#include "board/BoardMessageListViewController.h"
#include "platform/ImageCache.h"
#include "platform/PhotoPipeline.h"
#include "root/AppRoutes.h"

#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kova;
using namespace kova::test;

class TestBoardLive : public QObject
{
    Q_OBJECT

private slots:
    void postPhotoReadBackAndDelete();
};

// Takes one message through its whole life: list it, post it with a photo, check the reduced size,
// fetch the photo over HTTPS, and then delete it.
void TestBoardLive::postPhotoReadBackAndDelete()
{
    QTemporaryDir dir;
    // At 2400×1600 the picture is wider than the 800 that the test expects back, so the stored
    // size shows the reduction.
    QImage picture(2400, 1600, QImage::Format_RGB32);
    picture.fill(QColor(40, 120, 200));
    const QString file = dir.filePath("site.jpg");
    QVERIFY(picture.save(file, "JPEG", 90));

    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    LiveContext live(gateway);
    app::ThreadedPhotoEncoder encoder;
    context::AppContext context(
        context::Platform{live.navigator, live.alerts, live.progress, live.clock, *live.transport,
                          live.urls, live.secureStore, live.settings, live.build, live.pickers,
                          live.resources, nullptr, &encoder},
        gateway::GatewayConfig{gateway.gatewayUrl(), gateway.versionServiceUrl()},
        root::makeRoutes);
    // The user id goes into the secure store and the gateway gets a session for that same user. So
    // E10001 is the author of the posted message and can delete it at the end.
    live.secureStore.entries.insert("userId", "E10001");
    context.gateway().setSessionToken(gateway.sessionFor("E10001"));

    auto screen = std::make_unique<board::BoardMessageListViewController>(context);
    screen->setBoardId(QString("B004"));
    auto *list = screen.get();
    live.navigator.setRoot(std::move(screen));
    // The first page must finish loading before the rows are counted.
    QTRY_VERIFY_WITH_TIMEOUT(!list->headerRefreshing(), 20'000);
    QCOMPARE(list->messages()->rowCount(), 10);

    list->addMessageAction();
    auto *add = qobject_cast<board::AddBoardMessageViewController *>(live.navigator.top());
    QVERIFY(add);
    add->compose()->setText("基礎灌漿完成 ✅");
    add->compose()->setPhoto(file, QSize(2400, 1600));
    add->sendAction();
    // Sending is asynchronous; the success alert is the sign that it has finished.
    QTRY_VERIFY_WITH_TIMEOUT(!live.alerts.shown.isEmpty(), 20'000);
    QCOMPARE(live.alerts.shown[0].title, QString("新增成功"));
    QVERIFY(live.alerts.tap("確定"));
    // The list starts over with the new message on top.
    const auto newest = [list] { return list->rowsModel().message(0); };
    QTRY_COMPARE_WITH_TIMEOUT(newest().value("postContent").toString(), QString("基礎灌漿完成 ✅"),
                              20'000);
    const QJsonObject posted = newest();
    // Scaling 2400×1600 to a width of 800 keeps the 3:2 ratio: 1600 × 800 / 2400 = 533.3, which is
    // stored as 533.
    QCOMPARE(posted.value("postWidth").toInt(), 800);
    QCOMPARE(posted.value("postHeight").toInt(), 533);
    QVERIFY(!live.progress.isShown());

    // The photo through its URL, as the views load it.
    QTemporaryDir cacheDir;
    // Makes a fresh cache that trusts the test gateway's CA, built the same way the views' network
    // access is.
    app::ImageCache cache(cacheDir.path(), gateway.caCertificates());
    std::unique_ptr<QNetworkAccessManager> manager(cache.create(nullptr));
    QNetworkReply *reply = manager->get(QNetworkRequest(QUrl(posted.value("photoURL").toString())));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(20'000));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(QImage::fromData(reply->readAll()).size(), QSize(800, 533));
    reply->deleteLater();

    // The author deletes it.
    list->menuAction(0);
    // menuAction opens the row's menu as an alert, and tapping the delete button confirms it.
    QVERIFY(live.alerts.tap("刪除"));
    QTRY_VERIFY_WITH_TIMEOUT(!live.alerts.shown.isEmpty(), 20'000);
    QCOMPARE(live.alerts.shown[0].title, QString("已刪除留言"));
    QVERIFY(live.alerts.tap("確定"));
    // After the deletion, the list's top row must match the gateway's own first row, fetched
    // fresh, which shows that the list reloaded.
    QCOMPARE(board::textOf(list->rowsModel().message(0), board::key::msgId),
             board::textOf(gateway.call("getBoardMsgList", {{"boardID", "B004"}, {"startRow", "0"}})
                               .value("boardMsgList")
                               .toArray()
                               .first()
                               .toObject(),
                           board::key::msgId));
    QVERIFY(list->rowsModel().message(0).value("postContent").toString() !=
            QString("基礎灌漿完成 ✅"));
}

// Runs without a GUI application; the screens are driven through their controllers only.
QTEST_GUILESS_MAIN(TestBoardLive)
#include "tst_board_live.moc"
