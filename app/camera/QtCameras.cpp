/*
 * Lists the device's cameras through QtMultimedia and opens one as a session that joins a QCamera
 * and a QImageCapture in a QMediaCaptureSession. The session turns Qt's signals into the caller's
 * Events: readiness, the upright photo, and failures. All failures go through fail(), which passes
 * on only the first. The destructor clears the events and cuts the signals before it stops the
 * camera, so the stop's own signals reach no one.
 */
#include "QtCameras.h"

#include "platform/Localized.h"

#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QObject>
#include <QVideoFrame>

#include <algorithm>

namespace kova::app {

namespace {

// Each lambda is connected with this object as its context, so Qt drops the connections when the
// session is destroyed.
class QtCameraSession final : public QObject, public CameraSession
{
public:
    // Members are built in declaration order, so m_camera is built from the device before the
    // constructor body wires it into m_session.
    QtCameraSession(const QCameraDevice &device, Events events)
        : m_id(device.id()), m_events(std::move(events)), m_camera(device)
    {
        m_session.setCamera(&m_camera);
        m_session.setImageCapture(&m_capture);
        connect(&m_capture, &QImageCapture::readyForCaptureChanged, this, [this](bool ready) {
            if (m_events.readyChanged)
                m_events.readyChanged(ready);
        });
        // The frame, not the preview image: toImage() turns it as the preview shows it
        // (the camera's rotation and mirroring applied), so the photo is saved upright.
        connect(&m_capture, &QImageCapture::imageAvailable, this,
                [this](int, const QVideoFrame &frame) {
                    const QImage photo = frame.toImage();
                    if (photo.isNull())
                        fail(localized("相機沒有送出照片，請再試一次。"));
                    else if (m_events.captured)
                        m_events.captured(photo);
                });
        connect(&m_capture, &QImageCapture::errorOccurred, this,
                [this](int, QImageCapture::Error, const QString &text) {
                    fail(withDetail(localized("拍照失敗。"), text));
                });
        connect(&m_camera, &QCamera::errorOccurred, this,
                [this](QCamera::Error error, const QString &text) {
                    // Only real errors end the session; a NoError report is ignored.
                    if (error != QCamera::NoError)
                        fail(withDetail(localized("無法開啟相機：它可能正被其他程式使用，或這個"
                                                  "應用程式沒有使用相機的權限。"),
                                        text));
                });
        // Any change to the camera list is checked against this camera's id, so unplugging another
        // camera does not end this session.
        connect(&m_devices, &QMediaDevices::videoInputsChanged, this, [this] {
            const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
            if (std::none_of(cameras.begin(), cameras.end(),
                             [this](const QCameraDevice &c) { return c.id() == m_id; }))
                fail(localized("相機已中斷連線。"));
        });
        // A null device comes from open() when the id is no longer listed; the queued call keeps
        // the rule that events never arrive from within open(), and no camera is started.
        if (device.isNull()) {
            // Pulled out after it was listed: said once the overlay shows.
            QMetaObject::invokeMethod(
                this, [this] { fail(localized("相機已中斷連線。")); }, Qt::QueuedConnection);
            return;
        }
        m_camera.start();
    }

    ~QtCameraSession() override
    {
        // Stopping says "not ready" and may report errors: nobody listens any more.
        m_events = {};
        disconnect(&m_capture, nullptr, this, nullptr);
        disconnect(&m_camera, nullptr, this, nullptr);
        m_camera.stop();
        // m_capture and m_camera are destroyed before m_session, so the session is detached from
        // them first and holds no pointer to a destroyed member; the QML VideoOutput is released
        // too.
        m_session.setImageCapture(nullptr);
        m_session.setCamera(nullptr);
        m_session.setVideoOutput(nullptr);
    }

    void setPreview(QObject *videoOutput) override { m_session.setVideoOutput(videoOutput); }

    void capture() override
    {
        // A negative id means the capture could not even start, so errorString() explains it.
        if (m_capture.capture() < 0)
            fail(withDetail(localized("拍照失敗。"), m_capture.errorString()));
    }

private:
    // For example, "拍照失敗。" with detail "busy" gives "拍照失敗。（busy）"; an empty detail gives the
    // message alone.
    static QString withDetail(const QString &message, const QString &detail)
    {
        return detail.isEmpty() ? message : localized("%1（%2）").arg(message, detail);
    }
    // Said once: what follows a failure is its echo.
    void fail(const QString &message)
    {
        // m_failed is never reset, so one session reports at most one failure, and none while no
        // listener is set.
        if (m_failed || !m_events.failed)
            return;
        m_failed = true;
        m_events.failed(message);
    }

    QByteArray m_id;
    Events m_events;
    bool m_failed = false;
    QMediaDevices m_devices;
    QMediaCaptureSession m_session;
    QCamera m_camera;
    QImageCapture m_capture;
};

} // namespace

QList<Cameras::Device> QtCameras::devices() const
{
    QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    // A phone's back camera first, then the system's default one.
    const QCameraDevice preferred = QMediaDevices::defaultVideoInput();
    // Two stable partitions: the last one decides the order, and the first one breaks ties. For
    // example, [A front, B back, C back and default] becomes [C, A, B] and then [C, B, A]. Back
    // cameras lead, with the default first among them.
    std::stable_partition(cameras.begin(), cameras.end(),
                          [&](const QCameraDevice &c) { return c == preferred; });
    std::stable_partition(cameras.begin(), cameras.end(), [](const QCameraDevice &c) {
        return c.position() == QCameraDevice::BackFace;
    });
    QList<Device> out;
    out.reserve(cameras.size());
    for (const QCameraDevice &c : cameras)
        out.append({c.id(), c.description()});
    return out;
}

std::unique_ptr<CameraSession> QtCameras::open(const Device &device, CameraSession::Events events)
{
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    const auto found = std::find_if(cameras.begin(), cameras.end(),
                                    [&](const QCameraDevice &c) { return c.id() == device.id; });
    // An unmatched id still gets a session, built on a null QCameraDevice, which reports the
    // disconnection later.
    return std::make_unique<QtCameraSession>(found != cameras.end() ? *found : QCameraDevice(),
                                             std::move(events));
}

} // namespace kova::app
