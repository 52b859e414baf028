// A 12-megapixel JPEG made ready to post (800 pixels wide, JPEG quality 80, Base64)
// by the app's photo pipeline, against libjpeg-turbo's own scaled decode and encode of
// the same file through the TurboJPEG API (decode at 2/8 = 1000 pixels wide, the
// nearest scale at or above 800, encode at 80, the same Base64). Runs alternate and
// the medians are compared; peak memory is measured for each in a child process of
// its own (the rise of VmHWM over what the process had before the run). Goals: at most 1.5× the
// time and at most 10 MB above the reference's peak.

#include "platform/PhotoPipeline.h"

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <turbojpeg.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int runs = 9;

// A photo-like picture: gradients, shapes and noise, so the JPEG has real detail.
QByteArray makePhoto(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(120, 170, 230));
    sky.setColorAt(1, QColor(120, 110, 90));
    p.fillRect(image.rect(), sky);
    QRandomGenerator rng(12);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromRgb(rng.generate() | 0xFF000000));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(rng.bounded(w), rng.bounded(h)), rng.bounded(20, 300),
                      rng.bounded(20, 300));
    }
    p.end();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = int(rng.bounded(24)) - 12;
            const QRgb c = line[x];
            line[x] = qRgb(std::clamp(qRed(c) + n, 0, 255), std::clamp(qGreen(c) + n, 0, 255),
                           std::clamp(qBlue(c) + n, 0, 255));
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 92);
    return jpeg;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The reference: the file read, decoded at 2/8 by libjpeg-turbo, encoded at 80, Base64.
QByteArray turbo(const QString &path, QSize *size)
{
    const QByteArray file = readFile(path);
    tjhandle d = tjInitDecompress();
    int w = 0, h = 0, sub = 0, space = 0;
    tjDecompressHeader3(d, reinterpret_cast<const unsigned char *>(file.constData()),
                        (unsigned long)file.size(), &w, &h, &sub, &space);
    const tjscalingfactor f{2, 8};
    const int sw = TJSCALED(w, f), sh = TJSCALED(h, f);
    std::vector<unsigned char> pixels(size_t(sw) * sh * 3);
    tjDecompress2(d, reinterpret_cast<const unsigned char *>(file.constData()),
                  (unsigned long)file.size(), pixels.data(), sw, 0, sh, TJPF_RGB, TJFLAG_FASTDCT);
    tjDestroy(d);
    tjhandle c = tjInitCompress();
    unsigned char *jpeg = nullptr;
    unsigned long jpegSize = 0;
    tjCompress2(c, pixels.data(), sw, 0, sh, TJPF_RGB, &jpeg, &jpegSize, TJSAMP_420, 80, 0);
    const QByteArray out =
        QByteArray::fromRawData(reinterpret_cast<char *>(jpeg), qsizetype(jpegSize)).toBase64();
    tjFree(jpeg);
    tjDestroy(c);
    *size = QSize(sw, sh);
    return out;
}

QByteArray ours(const QString &path, QSize *size)
{
    const kova::platform::EncodedPhoto photo = kova::app::encodePhotoFile(path, 800, 80);
    *size = photo.size;
    return photo.base64;
}

long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(int(qstrlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}

// Peak memory rise of one run in a fresh process of this program, in kB.
long peakRiseKb(const QString &which, const QString &path)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--peak"), which, path});
    if (!child.waitForFinished(120'000))
        return -1;
    return child.readAllStandardOutput().trimmed().toLong();
}

int measurePeak(const QString &which, const QString &path)
{
    const long before = statusKb("VmHWM:");
    QSize size;
    volatile qsizetype n = (which == QLatin1String("ours") ? ours : turbo)(path, &size).size();
    (void)n;
    std::printf("%ld\n", statusKb("VmHWM:") - before);
    return 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args[1] == QLatin1String("--peak"))
        return measurePeak(args[2], args[3]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo-12mp.jpg"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(makePhoto(4000, 3000)) <= 0)
            return 1;
    }
    QSize oursSize, refSize;
    // Warm both up (plugin loading, page cache) before timing.
    const qsizetype oursBytes = ours(path, &oursSize).size();
    const qsizetype refBytes = turbo(path, &refSize).size();

    std::vector<double> oursMs, refMs;
    for (int i = 0; i < runs; ++i) {
        QSize s;
        QElapsedTimer t;
        t.start();
        turbo(path, &s);
        refMs.push_back(t.nsecsElapsed() / 1e6);
        t.start();
        ours(path, &s);
        oursMs.push_back(t.nsecsElapsed() / 1e6);
    }
    const double ratio = median(oursMs) / median(refMs);
    const long oursPeak = peakRiseKb(QStringLiteral("ours"), path);
    const long refPeak = peakRiseKb(QStringLiteral("turbo"), path);
    const double extraMb = (oursPeak - refPeak) / 1024.0;

    std::printf("photo 4000x3000 (%lld bytes) -> ours %dx%d (%lld Base64 bytes), "
                "turbojpeg %dx%d (%lld)\n",
                (long long)QFile(path).size(), oursSize.width(), oursSize.height(),
                (long long)oursBytes, refSize.width(), refSize.height(), (long long)refBytes);
    std::printf("median time: ours %.1f ms, turbojpeg %.1f ms, ratio %.2f (goal <= 1.5): %s\n",
                median(oursMs), median(refMs), ratio, ratio <= 1.5 ? "met" : "NOT met");
    std::printf("peak memory rise: ours %.1f MB, turbojpeg %.1f MB, extra %.1f MB "
                "(goal <= 10): %s\n",
                oursPeak / 1024.0, refPeak / 1024.0, extraMb, extraMb <= 10 ? "met" : "NOT met");
    return 0;
}
