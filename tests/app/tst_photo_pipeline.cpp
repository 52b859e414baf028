// Photos chosen for posting: reduced while decoding, turned upright by EXIF, JPEG in
// Base64; files that are not pictures, are cut off or are huge give a clear answer.
#include "platform/PhotoPipeline.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

using namespace kova;

namespace {

// Encodes the image in memory. The save result is not checked, so a failed encode gives empty
// bytes.
QByteArray jpegOf(const QImage &image, int quality = 90)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// Stored wide: red on the left, blue on the right.
QImage halves(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    // Using w - w / 2 gives the right half the odd pixel: for w = 5 the left half is 2 wide and
    // the right half 3.
    p.fillRect(0, 0, w / 2, h, Qt::red);
    p.fillRect(w / 2, 0, w - w / 2, h, Qt::blue);
    return image;
}

// An EXIF block saying "turn 90° clockwise to show" (orientation 6), after SOI.
QByteArray withExifOrientation6(QByteArray jpeg)
{
    const QByteArray app1 = QByteArray::fromHex("FFE10022"
                                                "457869660000"             // "Exif\0\0"
                                                "4D4D002A00000008"         // big endian, IFD at 8
                                                "0001"                     // one entry
                                                "011200030000000100060000" // Orientation = 6
                                                "00000000");
    return jpeg.insert(2, app1);
}

} // namespace

class TestPhotoPipeline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_dir.isValid()); }
    void reduces_data();
    void reduces();
    void refuses_data();
    void refuses();
    void encoderAnswersOnMainThread();

private:
    // Returns an empty path when the file cannot be written in full, and later calls then fail on
    // that path.
    QString write(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            return {};
        return path;
    }
    QTemporaryDir m_dir;
};

void TestPhotoPipeline::reduces_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSize>("shown");   // what the picker reports
    QTest::addColumn<QSize>("encoded"); // what is sent
    QTest::addColumn<bool>("redOnTop");

    // The scale is 800 / 4000 = 0.2, so the height of 3000 becomes 600.
    QTest::newRow("wide photo to 800")
        << jpegOf(halves(4000, 3000)) << QSize(4000, 3000) << QSize(800, 600) << false;
    // A 300-wide PNG stays 300×200: pictures under the cap keep their size and still come out as
    // JPEG.
    QTest::newRow("small picture is not enlarged") << [] {
        QByteArray png;
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        halves(300, 200).save(&b, "PNG");
        return png;
    }() << QSize(300, 200) << QSize(300, 200) << false;
    // Stored at 1600×800 and turned clockwise, the picture shows as 800×1600. Its upright width is
    // already 800, so it is not reduced, and the stored left half, which is red, ends up on top.
    QTest::newRow("EXIF rotation turns it upright")
        << withExifOrientation6(jpegOf(halves(1600, 800))) << QSize(800, 1600) << QSize(800, 1600)
        << true;
    // Upright, the picture is 1600×3200 and halves to 800×1600; the stored height of 1600 is what
    // is brought down to 800.
    QTest::newRow("EXIF rotation, reduced by the stored height")
        << withExifOrientation6(jpegOf(halves(3200, 1600))) << QSize(1600, 3200) << QSize(800, 1600)
        << true;
    // 50 megapixels, decoded at an eighth of its size first.
    QImage huge(8192, 6144, QImage::Format_Grayscale8);
    huge.fill(128);
    QTest::newRow("50 megapixels")
        << jpegOf(huge, 50) << QSize(8192, 6144) << QSize(800, 600) << false;
}

void TestPhotoPipeline::reduces()
{
    QFETCH(QByteArray, file);
    QFETCH(QSize, shown);
    QFETCH(QSize, encoded);
    QFETCH(bool, redOnTop);
    const QString path =
        write(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_'), file);
    // inspectPhoto reports the size as the picker shows it, with the EXIF turn applied, before any
    // encoding.
    const auto info = app::inspectPhoto(path);
    QCOMPARE(info.error, QString());
    QCOMPARE(info.size, shown);

    const platform::EncodedPhoto photo = app::encodePhotoFile(path, 800, 80);
    QCOMPARE(photo.error, QString());
    QCOMPARE(photo.size, encoded);
    // With this flag, decoding stops at any invalid character and leaves an empty array, which
    // then fails the SOI check below.
    const QByteArray jpeg =
        QByteArray::fromBase64(photo.base64, QByteArray::AbortOnBase64DecodingErrors);
    QVERIFY(jpeg.startsWith("\xFF\xD8"));
    // Re-encoding the decoded bytes must give the same text, which rules out another alphabet or
    // inserted line breaks.
    QCOMPARE(photo.base64, jpeg.toBase64()); // standard Base64, no line breaks
    const QImage sent = QImage::fromData(jpeg, "JPEG");
    QCOMPARE(sent.size(), encoded);
    if (redOnTop) {
        // Samples the centre column an eighth of the height from each edge, away from the border
        // between the halves and the JPEG blur there.
        const QColor top = sent.pixelColor(sent.width() / 2, sent.height() / 8);
        const QColor bottom = sent.pixelColor(sent.width() / 2, sent.height() * 7 / 8);
        // The loose thresholds leave room for JPEG colour loss.
        QVERIFY2(top.red() > 200 && top.blue() < 60, qPrintable(top.name()));
        QVERIFY2(bottom.blue() > 200 && bottom.red() < 60, qPrintable(bottom.name()));
    }
}

void TestPhotoPipeline::refuses_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("error");

    const QByteArray good = jpegOf(halves(640, 480));
    QTest::newRow("text file") << QByteArray("這不是照片\n") << "這個檔案不是可讀取的照片。";
    QTest::newRow("empty file") << QByteArray() << "這個檔案不是可讀取的照片。";
    // A file cut in the middle of its data gets the damaged-file message, while the file cut at
    // 300 bytes, below, gets the not-a-picture message.
    QTest::newRow("JPEG cut in half") << good.left(good.size() / 2) << "照片檔案不完整或已損毀。";
    QTest::newRow("JPEG headers only") << good.left(300) << "這個檔案不是可讀取的照片。";
    // A header claiming a picture far too large to decode: the reader refuses it before
    // allocating anything.
    QByteArray giant = jpegOf(halves(64, 48));
    // The SOF0 marker is followed by a 2-byte length and a 1-byte precision, so the height starts
    // at offset 5 and the width at offset 7, both big-endian.
    const int sof = int(giant.indexOf("\xFF\xC0"));
    giant[sof + 5] = char(0xFF), giant[sof + 6] = char(0xFF); // height 65535
    giant[sof + 7] = char(0xFF), giant[sof + 8] = char(0xFF); // width 65535
    QTest::newRow("header of 65535×65535") << giant << "這個檔案不是可讀取的照片。";
}

void TestPhotoPipeline::refuses()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    const QString path =
        write(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_') + ".jpg", file);
    const platform::EncodedPhoto photo = app::encodePhotoFile(path, 800, 80);
    QCOMPARE(photo.error, error);
    QVERIFY(photo.base64.isEmpty());
    // A path with no file behind it gets the same answer as a file that is not a picture.
    QCOMPARE(app::encodePhotoFile(m_dir.filePath("missing.jpg"), 800, 80).error,
             QString("這個檔案不是可讀取的照片。"));
}

void TestPhotoPipeline::encoderAnswersOnMainThread()
{
    const QString path = write("thread.jpg", jpegOf(halves(1600, 1200)));
    app::ThreadedPhotoEncoder encoder;
    QObject receiver;
    bool answered = false;
    encoder.encode(path, 800, 80, &receiver, [&](const platform::EncodedPhoto &photo) {
        QCOMPARE(QThread::currentThread(), qApp->thread());
        QCOMPARE(photo.size, QSize(800, 600));
        answered = true;
    });
    // The answer is queued and is never called before encode returns.
    QVERIFY(!answered); // not on the caller's stack
    QTRY_VERIFY(answered);

    // A receiver gone by then hears nothing.
    bool late = false;
    {
        QObject gone;
        encoder.encode(path, 800, 80, &gone, [&](const platform::EncodedPhoto &) { late = true; });
    }
    // Waiting for the pool makes sure the work has finished, and processEvents delivers anything
    // it queued, so a missing call is not just a late one.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    QVERIFY(!late);
}

QTEST_GUILESS_MAIN(TestPhotoPipeline)
#include "tst_photo_pipeline.moc"
