#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <functional>

class QObject;

namespace kova::platform {

// A photo made ready to post: reduced to a width, JPEG at a quality, in standard Base64.
struct EncodedPhoto
{
    QByteArray base64;
    QSize size;    // of the encoded JPEG
    QString error; // why the file could not be used; empty on success
};

// Scales and encodes off the main thread, so that a large photo never freezes a screen.
class PhotoEncoder
{
public:
    using Done = std::function<void(const EncodedPhoto &)>;
    virtual ~PhotoEncoder() = default;
    // `done` runs once on the main thread, unless `receiver` is gone by then.
    // `quality` is 0 to 100.
    virtual void encode(const QString &filePath, int width, int quality, const QObject *receiver,
                        Done done) = 0;
};

} // namespace kova::platform
