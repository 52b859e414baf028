#pragma once

#include "CameraHost.h"
#include "platform/PhotoSource.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace kova::app {

// The desktop's photo library: the pictures of a folder (the user's Pictures folder,
// or KOVA_PHOTO_DIR) shown as a sheet of thumbnails, or any file by its path; and the
// camera, where the device has one (CameraHost).
class PhotoPickerHost : public QObject, public platform::PhotoSource
{
    Q_OBJECT
    QML_NAMED_ELEMENT(PhotoPickerHost)
    QML_SINGLETON
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)
    Q_PROPERTY(QString folder READ folder NOTIFY visibleChanged)
    // Local file URLs of the pictures in the folder, newest first.
    Q_PROPERTY(QStringList photos READ photos NOTIFY visibleChanged)

public:
    static PhotoPickerHost *create(QQmlEngine *engine, QJSEngine *);
    explicit PhotoPickerHost(QObject *parent) : QObject(parent) {}

    bool hasCamera() const override { return m_camera.hasCamera(); }
    void choose(Origin origin, Done done) override;

    bool visible() const { return bool(m_done); }
    QString folder() const { return m_folder; }
    QStringList photos() const { return m_photos; }
    CameraHost &camera() { return m_camera; }

    // A picture tapped in the sheet (a file URL) or a path typed.
    Q_INVOKABLE void pick(const QString &fileUrlOrPath);
    Q_INVOKABLE void cancel();

signals:
    void visibleChanged();

private:
    void finish(const Result &result);

    Done m_done;
    QString m_folder;
    QStringList m_photos;
    CameraHost m_camera{nullptr};
};

} // namespace kova::app
