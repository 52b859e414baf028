// The device's cameras through QtMultimedia, as far as a machine without a camera can
// go: a camera listed and then pulled out before it opens. The app reaches them through
// the camera module it loads on first use; the test goes both ways.
#include "camera/QtCameras.h"
#include "platform/LoadedCameras.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

#include <functional>

using kova::app::Cameras;
using kova::app::CameraSession;
using kova::app::LoadedCameras;
using kova::app::QtCameras;
using MakeCameras = std::function<std::unique_ptr<Cameras>()>;
Q_DECLARE_METATYPE(MakeCameras)

class TestQtCameras : public QObject
{
    Q_OBJECT

private slots:
    void cameraGoneBeforeItOpens_data();
    void cameraGoneBeforeItOpens();
};

void TestQtCameras::cameraGoneBeforeItOpens_data()
{
    QTest::addColumn<MakeCameras>("make");
    QTest::newRow("linked") << MakeCameras([] { return std::make_unique<QtCameras>(); });
    QTest::newRow("the app's module")
        << MakeCameras([] { return std::make_unique<LoadedCameras>(); });
}

void TestQtCameras::cameraGoneBeforeItOpens()
{
    QFETCH(MakeCameras, make);
    // A module that fails to load would read as a device without cameras.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("camera module")));
    const std::unique_ptr<Cameras> made = make();
    Cameras &cameras = *made;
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
