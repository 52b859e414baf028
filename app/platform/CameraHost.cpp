/*
 * Runs one camera request at a time from open() to a single answer. open() starts a session on the
 * first listed device and wires its events. Readiness and capture update the ready and busy state,
 * and a captured image is written as a JPEG on the thread pool. Every ending goes through
 * finish(), which clears the callback, frees the camera and then answers. Each opening gets a new
 * request number, so failures or saved files that arrive for an earlier request are dropped, and a
 * file saved too late is deleted.
 */
#include "CameraHost.h"

#include "AppEngine.h"
#include "AppRuntime.h"
#include "LoadedCameras.h"
#include "PhotoPipeline.h"
#include "platform/Localized.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QThreadPool>

namespace kova::app {

CameraHost *CameraHost::create(QQmlEngine *engine, QJSEngine *)
{
    // Hands QML the runtime's instance, marked as C++-owned so the engine never deletes it.
    return AppEngine::keep(&AppEngine::ownerOf(engine).photoPicker().camera());
}

CameraHost::CameraHost(QObject *parent)
    : QObject(parent), m_own(std::make_unique<LoadedCameras>()), m_cameras(m_own.get())
{
}

CameraHost::~CameraHost()
{
    m_session.reset();
}

void CameraHost::setCameras(Cameras *cameras)
{
    // A session opened from the old source is finished (answered with nothing) before the source
    // changes.
    cancel();
    m_cameras = cameras ? cameras : m_own.get();
}

void CameraHost::open(platform::PhotoSource::Done done)
{
    cancel(); // one camera request at a time: the earlier one ends unanswered
    const QList<Cameras::Device> devices = m_cameras->devices();
    // Without cameras, done is answered at once with the error; no request number is used and
    // visible stays false.
    if (devices.isEmpty()) {
        platform::PhotoSource::Result none;
        none.error = localized("這台裝置沒有相機，請改用「選擇照片」。");
        done(none);
        return;
    }
    const quint64 request = ++m_request;
    m_done = std::move(done);
    m_cameraName = devices.first().description;
    m_ready = m_busy = false;
    CameraSession::Events events;
    events.readyChanged = [this](bool ready) { setState(ready, m_busy); };
    events.captured = [this](const QImage &photo) { save(photo); };
    events.failed = [this, request](const QString &message) {
        // Answered after the session's own signal has returned: finishing deletes it.
        QMetaObject::invokeMethod(
            this,
            [this, request, message] {
                // A failure from an earlier request, or one that arrives after this request was
                // answered, is ignored.
                if (request != m_request || !m_done)
                    return;
                platform::PhotoSource::Result failed;
                failed.error = message;
                finish(failed);
            },
            Qt::QueuedConnection);
    };
    m_session = m_cameras->open(devices.first(), std::move(events));
    // The overlay's VideoOutput may already exist from an earlier opening, so the new session gets
    // it at once.
    if (m_preview)
        m_session->setPreview(m_preview);
    emit visibleChanged();
    emit stateChanged();
}

void CameraHost::setPreview(QObject *videoOutput)
{
    m_preview = videoOutput;
    if (m_session)
        m_session->setPreview(videoOutput);
}

void CameraHost::shoot()
{
    // Setting busy makes a second tap do nothing until finish() resets the state.
    if (!m_session || !ready())
        return;
    setState(m_ready, true);
    m_session->capture();
}

void CameraHost::cancel()
{
    if (m_done)
        finish({});
}

void CameraHost::setState(bool ready, bool busy)
{
    if (ready == m_ready && busy == m_busy)
        return;
    m_ready = ready;
    m_busy = busy;
    emit stateChanged();
}

void CameraHost::save(const QImage &photo)
{
    // A photo that arrives after cancel() is dropped.
    if (!m_done)
        return;
    setState(m_ready, true);
    // One folder is reused for the whole run; the counter gives each photo its own name:
    // photo-1.jpg, photo-2.jpg and so on.
    if (!m_folder)
        m_folder = std::make_unique<QTemporaryDir>(QDir::temp().filePath("kova-camera-XXXXXX"));
    if (!m_folder->isValid()) {
        platform::PhotoSource::Result failed;
        failed.error = localized("照片無法存檔：%1").arg(m_folder->errorString());
        finish(failed);
        return;
    }
    const QString path = m_folder->filePath(QStringLiteral("photo-%1.jpg").arg(++m_taken));
    // The worker keeps the request number and a guarded pointer, because the host may be cancelled
    // or destroyed before encoding ends.
    const quint64 request = m_request;
    QPointer<CameraHost> guard(this);
    // Encoding a full-size photo takes a while: off the main thread, answered on it.
    QObject *mainThread = QCoreApplication::instance();
    QThreadPool::globalInstance()->start([photo, path, request, guard, mainThread] {
        // The pixels are stored upright and no orientation tag is written, so every
        // reader shows the photo the way the preview did.
        QImageWriter writer(path, "jpeg");
        writer.setQuality(92);
        platform::PhotoSource::Result result;
        if (writer.write(photo))
            result = inspectPhoto(path);
        else
            result.error = localized("照片無法存檔：%1").arg(writer.errorString());
        QMetaObject::invokeMethod(
            mainThread,
            [guard, request, result] {
                // The result is used only while this host exists, still waits on the same request
                // and has not answered yet.
                if (guard && guard->m_request == request && guard->m_done) {
                    guard->finish(result);
                    return;
                }
                if (!result.filePath.isEmpty()) // cancelled meanwhile
                    QFile::remove(result.filePath);
            },
            Qt::QueuedConnection);
    });
}

void CameraHost::finish(const platform::PhotoSource::Result &result)
{
    // m_done is cleared and the session freed before done runs, so visible() is already false and
    // a done that calls open() again starts fresh.
    platform::PhotoSource::Done done = std::exchange(m_done, {});
    m_session.reset(); // the camera is free again
    m_ready = m_busy = false;
    emit visibleChanged();
    emit stateChanged();
    if (done)
        done(result);
}

} // namespace kova::app
