// Taking a board photo with the camera, by taps and keys: "選擇方式" → "拍一張照片"
// opens the camera full screen; its "取消" and the back key close it and free the
// camera; the shutter (or Enter) hands an upright photo to the message being written;
// a camera that cannot be used or is not there says so. The cameras are stand-ins:
// this machine has none. Screens are saved under screenshots/camera-*.
#include "UiHarness.h"
#include "platform/Cameras.h"

#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace kova::test;
using kova::app::Cameras;
using kova::app::CameraSession;

namespace {

// Cameras the test lists, opens and makes answer; a session says it is ready one turn
// of the event loop after opening, as a real camera does later.
class FakeCameras final : public Cameras
{
public:
    QList<Device> list{{"video0", QStringLiteral("Back Camera")}};
    QImage photo;                  // what the shutter takes
    QString failOnStart;           // the camera refuses to start with this
    QString failOnCapture;         // the photo fails with this
    int live = 0;                  // sessions not yet deleted: a camera held
    QPointer<QObject> lastPreview; // the view the last session was shown

    QList<Device> devices() const override { return list; }
    std::unique_ptr<CameraSession> open(const Device &, CameraSession::Events events) override
    {
        auto session = std::make_unique<Session>(*this, std::move(events));
        Session *s = session.get();
        QTimer::singleShot(0, s, [s, fail = failOnStart] {
            if (fail.isEmpty())
                s->events.readyChanged(true);
            else
                s->events.failed(fail);
        });
        return session;
    }

private:
    class Session final : public QObject, public CameraSession
    {
    public:
        Session(FakeCameras &cameras, Events e) : owner(cameras), events(std::move(e))
        {
            ++owner.live;
        }
        ~Session() override { --owner.live; }
        void setPreview(QObject *videoOutput) override { owner.lastPreview = videoOutput; }
        void capture() override
        {
            QTimer::singleShot(0, this, [this] {
                if (owner.failOnCapture.isEmpty())
                    events.captured(owner.photo);
                else
                    events.failed(owner.failOnCapture);
            });
        }
        FakeCameras &owner;
        Events events;
    };
};

// Sky above, ground below: a photo stored on its side or upside down shows it.
QImage scene(const QSize &size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(QColor(200, 40, 40));
    QPainter(&image).fillRect(0, size.height() / 2, size.width(), size.height() - size.height() / 2,
                              QColor(40, 40, 200));
    return image;
}

} // namespace

class TestUiCamera : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void noCamera_data();
    void noCamera();
    void closesAndFreesTheCamera_data();
    void closesAndFreesTheCamera();
    void takesAnUprightPhoto_data();
    void takesAnUprightPhoto();
    void cameraThatCannotBeUsed_data();
    void cameraThatCannotBeUsed();

private:
    // "選擇方式" → "拍一張照片"; `between` runs while the sheet shows. What comes
    // next (the camera or an alert) is the caller's to wait for.
    bool tapTakePhoto(const std::function<void()> &between = {})
    {
        if (!m_ui->tap(QStringLiteral("addPhotoButton")) ||
            m_ui->textOf(QStringLiteral("alertTitle")) != QStringLiteral("選擇方式"))
            return false;
        if (between)
            between();
        return m_ui->tap(QStringLiteral("alertButton_拍一張照片"));
    }
    bool answer(const QString &title, const QString &button)
    {
        if (m_ui->textOf(QStringLiteral("alertTitle"), 20'000) != title)
            return false;
        return m_ui->tap(QStringLiteral("alertButton_") + button) &&
               m_ui->waitGone(QStringLiteral("alertBox"));
    }

    FakeCameras m_cameras; // outlives the app that uses it
    std::unique_ptr<UiHarness> m_ui;
};

void TestUiCamera::initTestCase()
{
    m_ui = std::make_unique<UiHarness>();
    QVERIFY2(m_ui->start(), qPrintable(m_ui->error()));
    QVERIFY(m_ui->login());
    m_ui->runtime().photoPicker().camera().setCameras(&m_cameras);
    // A new message on the site-photo board.
    QVERIFY(m_ui->tap("tab_1"));
    QVERIFY(m_ui->tap(m_ui->find("boardRow_2", 20'000)));
    QVERIFY(m_ui->find("boardCell_0", 20'000));
    QVERIFY(m_ui->tap("rightBarButton"));
    QTRY_COMPARE(m_ui->barTitle(), QString("新增留言"));
    m_ui->settle();
}

void TestUiCamera::init()
{
    UiHarness::failOnWarnings();
    m_cameras.list = {{"video0", QStringLiteral("Back Camera")}};
    m_cameras.photo = scene(QSize(640, 480));
    m_cameras.failOnStart.clear();
    m_cameras.failOnCapture.clear();
}

void TestUiCamera::cleanup()
{
    // The next case starts from a message without a photo.
    if (m_ui->find("selectImageView", 0)) {
        QVERIFY(m_ui->tap("cancelImageButton"));
        QVERIFY(m_ui->waitGone("selectImageView"));
    }
}

void TestUiCamera::noCamera_data()
{
    QTest::addColumn<bool>("listedAtFirst");
    QTest::newRow("none at all") << false;
    QTest::newRow("pulled out while the sheet shows") << true;
}

void TestUiCamera::noCamera()
{
    QFETCH(bool, listedAtFirst);
    if (!listedAtFirst)
        m_cameras.list.clear();
    QVERIFY(tapTakePhoto([&] { m_cameras.list.clear(); }));
    QCOMPARE(m_ui->textOf("alertTitle"), QString("沒有相機"));
    QCOMPARE(m_ui->textOf("alertMessage"), QString("這台裝置沒有相機，請改用「選擇照片」。"));
    QVERIFY(answer("沒有相機", "確定"));
    QVERIFY(!m_ui->find("cameraOverlay", 200));
    QCOMPARE(m_cameras.live, 0);
}

void TestUiCamera::closesAndFreesTheCamera_data()
{
    QTest::addColumn<bool>("byBackKey");
    QTest::newRow("its cancel button") << false;
    QTest::newRow("the back key") << true;
}

void TestUiCamera::closesAndFreesTheCamera()
{
    QFETCH(bool, byBackKey);
    QVERIFY(tapTakePhoto());
    QVERIFY(m_ui->find("cameraOverlay"));
    QCOMPARE(m_cameras.live, 1);
    QVERIFY(m_cameras.lastPreview); // the camera's picture goes to the overlay
    QQuickItem *shutter = m_ui->find("cameraShutter");
    QVERIFY(shutter);
    QTRY_VERIFY(shutter->isEnabled());
    QCOMPARE(m_ui->textOf("cameraCancel"), QString("取消"));
    m_ui->settle();
    m_ui->screenshot(byBackKey ? "camera-02-open" : "camera-01-open");
    if (byBackKey)
        m_ui->key(Qt::Key_Escape);
    else
        QVERIFY(m_ui->tap("cameraCancel"));
    QVERIFY(m_ui->waitGone("cameraOverlay"));
    QCOMPARE(m_cameras.live, 0);
    QVERIFY(!m_ui->find("alertBox", 200));
    QVERIFY(!m_ui->find("selectImageView", 200));
    QCOMPARE(m_ui->barTitle(), QString("新增留言")); // the back key closed only the camera
}

void TestUiCamera::takesAnUprightPhoto_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("byEnterKey");
    QTest::newRow("wide, by the shutter") << QSize(640, 480) << false;
    QTest::newRow("tall, by Enter") << QSize(480, 640) << true;
}

void TestUiCamera::takesAnUprightPhoto()
{
    QFETCH(QSize, size);
    QFETCH(bool, byEnterKey);
    m_cameras.photo = scene(size);
    QVERIFY(tapTakePhoto());
    QQuickItem *shutter = m_ui->find("cameraShutter");
    QVERIFY(shutter);
    QTRY_VERIFY(shutter->isEnabled());
    if (byEnterKey)
        m_ui->key(Qt::Key_Return);
    else
        QVERIFY(m_ui->tap(shutter));
    QVERIFY(m_ui->waitGone("cameraOverlay"));
    QCOMPARE(m_cameras.live, 0);
    QVERIFY(!m_ui->find("alertBox", 200));

    // The message shows the photo, kept as a JPEG file the right way up.
    QQuickItem *shown = m_ui->find("selectImageView");
    QVERIFY(shown);
    QVERIFY(shown->height() > 0);
    QCOMPARE(qRound(100 * shown->width() / shown->height()),
             qRound(100.0 * size.width() / size.height()));
    QVERIFY(!shown->childItems().isEmpty());
    const QUrl source = shown->childItems().first()->property("source").toUrl();
    QVERIFY(source.isLocalFile());
    QImageReader reader(source.toLocalFile());
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.transformation(), QImageIOHandler::TransformationNone);
    const QImage saved = reader.read();
    QCOMPARE(saved.size(), size);
    const auto near = [](QRgb a, QColor b) {
        return std::abs(qRed(a) - b.red()) < 24 && std::abs(qGreen(a) - b.green()) < 24 &&
               std::abs(qBlue(a) - b.blue()) < 24;
    };
    QVERIFY(near(saved.pixel(size.width() / 2, 8), QColor(200, 40, 40)));
    QVERIFY(near(saved.pixel(size.width() / 2, size.height() - 8), QColor(40, 40, 200)));
    m_ui->settle();
    if (!byEnterKey)
        m_ui->screenshot("camera-03-photo-taken");
}

void TestUiCamera::cameraThatCannotBeUsed_data()
{
    QTest::addColumn<QString>("onStart");
    QTest::addColumn<QString>("onCapture");
    QTest::newRow("busy or not allowed")
        << QString("無法開啟相機：它正被其他程式使用。") << QString();
    QTest::newRow("photo fails") << QString() << QString("拍照失敗。");
}

void TestUiCamera::cameraThatCannotBeUsed()
{
    QFETCH(QString, onStart);
    QFETCH(QString, onCapture);
    m_cameras.failOnStart = onStart;
    m_cameras.failOnCapture = onCapture;
    QVERIFY(tapTakePhoto());
    if (onStart.isEmpty()) {
        QQuickItem *shutter = m_ui->find("cameraShutter");
        QVERIFY(shutter);
        QTRY_VERIFY(shutter->isEnabled());
        QVERIFY(m_ui->tap(shutter));
    }
    QCOMPARE(m_ui->textOf("alertTitle", 10'000), QString("無法使用這張照片"));
    QCOMPARE(m_ui->textOf("alertMessage"), onStart.isEmpty() ? onCapture : onStart);
    QVERIFY(!m_ui->find("cameraOverlay", 0)); // the camera closed, and is free
    QCOMPARE(m_cameras.live, 0);
    if (!onStart.isEmpty())
        m_ui->screenshot("camera-04-cannot-open");
    QVERIFY(answer("無法使用這張照片", "確定"));
    QVERIFY(!m_ui->find("selectImageView", 200));
}

int main(int argc, char *argv[])
{
    prepareUiEnvironment();
    QGuiApplication app(argc, argv);
    TestUiCamera test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ui_camera.moc"
