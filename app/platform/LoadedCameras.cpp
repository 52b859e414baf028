/*
 * Loads the camera module on first use and forwards devices() and open() to the Cameras it makes.
 * loaded() tries each path from modulePaths() in order and takes the first that exports
 * kovaMakeCameras. It remembers the outcome, so a failed load is never retried, and both calls
 * then answer as for a device without cameras.
 */
#include "LoadedCameras.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcCameras, "kova.cameras")

namespace kova::app {

QStringList LoadedCameras::modulePaths()
{
    const QString name = QStringLiteral("kovacameras");
    return {QDir(QCoreApplication::applicationDirPath()).filePath(name),
            QDir(QStringLiteral(KOVA_CAMERA_MODULE_DIR)).filePath(name)};
}

Cameras *LoadedCameras::loaded() const
{
    if (m_tried)
        return m_cameras.get();
    // Set before the attempt, so a failure is final for the run and is logged once.
    m_tried = true;
    QStringList errors;
    for (const QString &path : modulePaths()) {
        // Kept loaded for the rest of the run: the cameras' code lives in it.
        QLibrary module(path);
        using Make = Cameras *(*)();
        // A library that does not load, or lacks the symbol, gives a null resolve; its error text
        // is collected for the single warning.
        if (const auto make = reinterpret_cast<Make>(module.resolve("kovaMakeCameras"))) {
            m_cameras.reset(make());
            return m_cameras.get();
        }
        errors << module.errorString();
    }
    qCWarning(lcCameras).noquote()
        << "the camera module could not be loaded:" << errors.join(QStringLiteral("; "));
    return nullptr;
}

QList<Cameras::Device> LoadedCameras::devices() const
{
    const Cameras *cameras = loaded();
    return cameras ? cameras->devices() : QList<Device>();
}

std::unique_ptr<CameraSession> LoadedCameras::open(const Device &device,
                                                   CameraSession::Events events)
{
    Cameras *cameras = loaded();
    return cameras ? cameras->open(device, std::move(events)) : nullptr;
}

} // namespace kova::app
