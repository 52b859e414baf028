// The device's cameras through QtMultimedia, as far as a machine without a camera can
// go: a camera listed and then pulled out before it opens.
#include "platform/QtCameras.h"

#include <QGuiApplication>
#include <QTest>

using kova::app::CameraSession;
using kova::app::QtCameras;

class TestQtCameras : public QObject
{
    Q_OBJECT

private slots:
    void cameraGoneBeforeItOpens();
};

void TestQtCameras::cameraGoneBeforeItOpens()
{
    QtCameras cameras;
    QString failure;
    bool ready = false;
    CameraSession::Events events;
    events.readyChanged = [&](bool r) { ready = r; };
    events.captured = [](const QImage &) { QFAIL("no camera, no photo"); };
    events.failed = [&](const QString &message) { failure = message; };
    std::unique_ptr<CameraSession> session =
        cameras.open({"kova-test-unplugged", QStringLiteral("USB Camera")}, std::move(events));
    QVERIFY(session);
    // Not from within open(): the overlay is not up yet to be closed.
    QVERIFY(failure.isEmpty());
    QTRY_COMPARE(failure, QString("相機已中斷連線。"));
    QVERIFY(!ready);
    session->capture(); // nothing to take a photo with: said once already, not again
    QTest::qWait(50);
    QCOMPARE(failure, QString("相機已中斷連線。"));
    session.reset();
}

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestQtCameras test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_qt_cameras.moc"
