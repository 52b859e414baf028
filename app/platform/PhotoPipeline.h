#pragma once

#include "platform/PhotoEncoder.h"
#include "platform/PhotoSource.h"

#include <QObject>

namespace kova::app {

// What a photo file holds, read from its header alone: its size as shown (EXIF
// rotation applied), or why it cannot be used.
platform::PhotoSource::Result inspectPhoto(const QString &filePath);

// The whole reduction on the calling thread: decode already reduced (the JPEG decoder
// scales while decoding, so a 50-megapixel photo never exists in full), turn upright by
// its EXIF orientation, at most `width` pixels wide (never enlarged), JPEG at `quality`,
// standard Base64. A file that is not a picture, is cut off or cannot be decoded gives
// an error text instead.
platform::EncodedPhoto encodePhotoFile(const QString &filePath, int width, int quality);

// Runs encodePhotoFile on the global thread pool and answers on the main thread.
class ThreadedPhotoEncoder final : public platform::PhotoEncoder
{
public:
    void encode(const QString &filePath, int width, int quality, const QObject *receiver,
                Done done) override;
};

} // namespace kova::app
