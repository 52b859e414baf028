#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace kova::app {

// The camera held open while the camera overlay shows: its picture goes to the
// overlay's preview, and it takes one photo at a time. Deleting it stops the camera
// and lets other programs have it.
class CameraSession
{
public:
    struct Events
    {
        // The camera shows a picture and can take a photo (or no longer can).
        std::function<void(bool ready)> readyChanged;
        // The photo taken, as the preview showed it (turned upright).
        std::function<void(const QImage &photo)> captured;
        // The camera cannot be used (busy, not allowed, unplugged) or the photo failed;
        // the text says so to the user.
        std::function<void(const QString &message)> failed;
    };

    virtual ~CameraSession() = default;
    // The QML VideoOutput showing the camera's picture; null when it goes away.
    virtual void setPreview(QObject *videoOutput) = 0;
    virtual void capture() = 0;
};

// The cameras of this device, asked afresh each time: a camera can be plugged in or
// pulled out while the app runs.
class Cameras
{
public:
    struct Device
    {
        QByteArray id;
        QString description;
    };

    virtual ~Cameras() = default;
    // The one to use first comes first (the back camera of a phone); empty without any.
    virtual QList<Device> devices() const = 0;
    // Starts the camera. The events come later, on the main thread, never from within
    // open() itself.
    virtual std::unique_ptr<CameraSession> open(const Device &device,
                                                CameraSession::Events events) = 0;
};

} // namespace kova::app
