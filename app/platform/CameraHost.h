#pragma once

#include "Cameras.h"
#include "platform/PhotoSource.h"

#include <QObject>
#include <QPointer>
#include <QTemporaryDir>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;

namespace kova::app {

// Taking a photo for a post: the camera full screen with a shutter and "取消" (the
// camera overlay), the photo saved as a JPEG file in a folder of the app's own that
// goes when the app quits. The camera is held only while the overlay shows.
class CameraHost : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(CameraHost)
    QML_SINGLETON
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    // The camera shows its picture and can take a photo.
    Q_PROPERTY(bool ready READ ready NOTIFY stateChanged)
    // A photo is being taken and saved.
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)
    Q_PROPERTY(QString cameraName READ cameraName NOTIFY visibleChanged)

public:
    // The host of the running app (see AppEngine).
    static CameraHost *create(QQmlEngine *engine, QJSEngine *);
    explicit CameraHost(QObject *parent);
    ~CameraHost() override;

    // Where the cameras come from; null: the device's own, through QtMultimedia.
    void setCameras(Cameras *cameras);
    bool hasCamera() const { return !m_cameras->devices().isEmpty(); }
    // Opens the overlay on the first camera; `done` runs once, on the main thread, with
    // the photo, nothing (cancelled) or why there is none.
    void open(platform::PhotoSource::Done done);

    bool visible() const { return bool(m_done); }
    bool ready() const { return m_ready && !m_busy; }
    bool busy() const { return m_busy; }
    QString cameraName() const { return m_cameraName; }

    // The overlay's VideoOutput, once it is made.
    Q_INVOKABLE void setPreview(QObject *videoOutput);
    Q_INVOKABLE void shoot();
    Q_INVOKABLE void cancel();

signals:
    void visibleChanged();
    void stateChanged();

private:
    void save(const QImage &photo);
    void finish(const platform::PhotoSource::Result &result);
    void setState(bool ready, bool busy);

    std::unique_ptr<Cameras> m_own;
    Cameras *m_cameras = nullptr;
    std::unique_ptr<CameraSession> m_session;
    platform::PhotoSource::Done m_done;
    QPointer<QObject> m_preview;
    QString m_cameraName;
    bool m_ready = false;
    bool m_busy = false;
    std::unique_ptr<QTemporaryDir> m_folder;
    int m_taken = 0;
    // Each opening gets its own number; what arrives for an earlier one is dropped.
    quint64 m_request = 0;
};

} // namespace kova::app
