#pragma once

#include "Cameras.h"

namespace kova::app {

// The device's cameras through QtMultimedia: QMediaDevices lists them, a QCamera in a
// QMediaCaptureSession shows the picture and a QImageCapture takes the photo.
class QtCameras final : public Cameras
{
public:
    QList<Device> devices() const override;
    std::unique_ptr<CameraSession> open(const Device &device,
                                        CameraSession::Events events) override;
};

} // namespace kova::app
