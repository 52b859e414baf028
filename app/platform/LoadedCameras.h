#pragma once

#include "Cameras.h"

#include <QString>

namespace kova::app {

// The device's cameras from the camera module (QtCameras with QtMultimedia), loaded when
// they are first asked for: the multimedia libraries are large, and most sessions take
// no photo. A module that cannot be loaded reads as a device without cameras, and says
// why in the log.
class LoadedCameras final : public Cameras
{
public:
    QList<Device> devices() const override;
    std::unique_ptr<CameraSession> open(const Device &device,
                                        CameraSession::Events events) override;

    // Where the module is looked for: beside the program, then in the build's folder.
    static QStringList modulePaths();

private:
    Cameras *loaded() const;

    mutable std::unique_ptr<Cameras> m_cameras;
    mutable bool m_tried = false;
};

} // namespace kova::app
