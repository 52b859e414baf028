#pragma once

#include <QSize>
#include <QString>

#include <functional>

namespace kova::platform {

// Where a photo to post comes from: the photo library or the camera. The chosen photo
// is a local file; nothing is decoded in full here.
class PhotoSource
{
public:
    enum class Origin { Library, Camera };
    struct Result
    {
        QString filePath; // empty when nothing was chosen
        QSize size;       // as it is to be shown (EXIF rotation applied)
        QString error;    // why the choice cannot be used; empty when fine or cancelled
        bool cancelled() const { return filePath.isEmpty() && error.isEmpty(); }
    };
    using Done = std::function<void(const Result &)>;

    virtual ~PhotoSource() = default;
    virtual bool hasCamera() const = 0;
    // Opens the picker (or the camera); `done` runs once on the main thread.
    virtual void choose(Origin origin, Done done) = 0;
};

} // namespace kova::platform
