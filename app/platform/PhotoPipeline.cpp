#include "PhotoPipeline.h"

#include "platform/Localized.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPointer>
#include <QThreadPool>

#include <cmath>

namespace kova::app {

namespace {

// Pictures larger than this are refused before decoding (a phone's is ~50 MP at most).
constexpr qint64 maxPixels = 120'000'000;

QString notAPhoto()
{
    return localized("這個檔案不是可讀取的照片。");
}

QSize shownSize(const QImageReader &reader, QSize stored)
{
    return reader.transformation().testFlag(QImageIOHandler::TransformationRotate90)
               ? stored.transposed()
               : stored;
}

// A JPEG ends with its end-of-image marker; a cut-off file does not, and the decoder
// would fill the missing part with grey instead of failing. Inside the compressed data
// 0xFF is never followed by 0xD9, so the marker near the end is the real one.
bool jpegLooksWhole(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 tail = std::min<qint64>(file.size(), 4096);
    file.seek(file.size() - tail);
    return file.read(tail).contains(QByteArray("\xFF\xD9", 2));
}

} // namespace

platform::PhotoSource::Result inspectPhoto(const QString &filePath)
{
    platform::PhotoSource::Result result;
    QImageReader reader(filePath);
    reader.setAutoTransform(true);
    const QSize stored = reader.size();
    if (!reader.canRead() || !stored.isValid() || stored.isEmpty()) {
        result.error = notAPhoto();
        return result;
    }
    if (qint64(stored.width()) * stored.height() > maxPixels) {
        result.error =
            localized("照片太大（%1×%2），無法處理。").arg(stored.width()).arg(stored.height());
        return result;
    }
    result.filePath = filePath;
    result.size = shownSize(reader, stored);
    return result;
}

platform::EncodedPhoto encodePhotoFile(const QString &filePath, int width, int quality)
{
    platform::EncodedPhoto out;
    const platform::PhotoSource::Result info = inspectPhoto(filePath);
    if (!info.error.isEmpty()) {
        out.error = info.error;
        return out;
    }
    QImageReader reader(filePath);
    reader.setAutoTransform(true);
    if (reader.format() == "jpeg" && !jpegLooksWhole(filePath)) {
        out.error = localized("照片檔案不完整或已損毀。");
        return out;
    }
    const QSize stored = reader.size();
    const QSize shown = info.size;
    if (shown.width() > width) {
        // The decoder reduces the stored picture; rotation comes after, so a photo
        // turned on its side is reduced by its stored height.
        const double f = double(width) / shown.width();
        const QSize target(std::max(1, int(std::lround(stored.width() * f))),
                           std::max(1, int(std::lround(stored.height() * f))));
        reader.setScaledSize(target);
    }
    QImage image = reader.read();
    if (image.isNull()) {
        out.error = localized("照片檔案不完整或已損毀。");
        return out;
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    if (!writer.write(image)) {
        out.error = localized("照片無法轉換：%1").arg(writer.errorString());
        return out;
    }
    out.size = image.size();
    out.base64 = jpeg.toBase64();
    return out;
}

void ThreadedPhotoEncoder::encode(const QString &filePath, int width, int quality,
                                  const QObject *receiver, Done done)
{
    QPointer<const QObject> guard(receiver);
    // Answered through the application object, which lives on the main thread.
    QObject *mainThread = QCoreApplication::instance();
    QThreadPool::globalInstance()->start(
        [filePath, width, quality, guard, mainThread, done = std::move(done)]() mutable {
            platform::EncodedPhoto photo = encodePhotoFile(filePath, width, quality);
            QMetaObject::invokeMethod(
                mainThread,
                [guard, done = std::move(done), photo = std::move(photo)] {
                    if (guard && done)
                        done(photo);
                },
                Qt::QueuedConnection);
        });
}

} // namespace kova::app
