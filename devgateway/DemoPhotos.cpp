// Pictures of the demo board, drawn at start-up so that no image file ships with the
// gateway: site photos of the sizes the demo data names, and a few portraits.
#include "GatewayService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSqlQuery>

namespace kova::gw {

namespace {

// A cement works under a sky: silos, a conveyor and a truck, coloured by `seed`.
QImage sitePhoto(QSize size, uint seed)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width(), h = size.height();
    // The top 65% of the height is sky and the rest is ground. hue = seed % 360 tints both the sky
    // and the truck; for example, seed 725 gives hue 5.
    const int hue = int(seed % 360);
    QLinearGradient sky(0, 0, 0, h * 0.65);
    sky.setColorAt(0, QColor::fromHsv((hue + 200) % 360, 120, 235));
    sky.setColorAt(1, QColor::fromHsv((hue + 180) % 360, 40, 250));
    p.fillRect(QRectF(0, 0, w, h * 0.65), sky);
    QLinearGradient ground(0, h * 0.65, 0, h);
    ground.setColorAt(0, QColor(150, 140, 120));
    ground.setColorAt(1, QColor(95, 88, 75));
    p.fillRect(QRectF(0, h * 0.65, w, h * 0.35), ground);
    // Silos
    const int silos = 2 + int(seed % 3);
    // seed % 3 gives 2 to 4 silos, placed at 12%, 23% and 34% of the width. Every second silo
    // starts lower (28% instead of 22% of the height), and each reaches down to the horizon at
    // 65%.
    for (int i = 0; i < silos; ++i) {
        const qreal sw = w * 0.08, x = w * (0.12 + i * 0.11), top = h * (0.22 + (i % 2) * 0.06);
        QLinearGradient metal(x, 0, x + sw, 0);
        metal.setColorAt(0, QColor(170, 170, 175));
        metal.setColorAt(0.5, QColor(235, 235, 240));
        metal.setColorAt(1, QColor(140, 140, 150));
        p.fillRect(QRectF(x, top, sw, h * 0.65 - top), metal);
        p.setBrush(QColor(120, 120, 130));
        p.setPen(Qt::NoPen);
        // The cap is an ellipse whose top lies a fifth of the silo width above the body, as wide
        // as the silo.
        p.drawEllipse(QRectF(x, top - sw * 0.2, sw, sw * 0.4));
    }
    // Conveyor
    p.setPen(QPen(QColor(80, 80, 90), qMax(2.0, h * 0.012)));
    p.drawLine(QPointF(w * 0.45, h * 0.62), QPointF(w * 0.72, h * 0.3));
    // Truck
    const qreal tx = w * (0.55 + (seed % 5) * 0.05), ty = h * 0.7, tw = w * 0.22, th = h * 0.1;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(hue, 200, 210));
    // The truck starts between 55% and 75% of the width, in steps of 5% chosen by seed % 5. Its
    // body takes 70% of its 22%-wide span and the cab takes the last 28%, so at 800 px wide the
    // rightmost truck ends at 776 px.
    p.drawRoundedRect(QRectF(tx, ty, tw * 0.7, th), 4, 4);
    p.setBrush(QColor(60, 60, 70));
    p.drawRect(QRectF(tx + tw * 0.72, ty + th * 0.25, tw * 0.28, th * 0.75));
    p.setBrush(QColor(30, 30, 30));
    // Three wheels sit at 15%, 55% and 85% of the truck length, centred just below the body with a
    // radius of 22% of its height.
    for (qreal f : {0.15, 0.55, 0.85})
        p.drawEllipse(QPointF(tx + tw * f, ty + th * 1.05), th * 0.22, th * 0.22);
    // Sun
    QRadialGradient sun(QPointF(w * 0.85, h * 0.15), h * 0.09);
    sun.setColorAt(0, QColor(255, 250, 210));
    sun.setColorAt(1, QColor(255, 220, 120, 0));
    p.setBrush(sun);
    p.drawEllipse(QPointF(w * 0.85, h * 0.15), h * 0.09, h * 0.09);
    return image;
}

// A head and shoulders on a plain background; longer hair for a woman.
QImage portrait(bool female, uint seed)
{
    const int s = 160;
    QImage image(s, s, QImage::Format_RGB32);
    // Every portrait is 160 by 160 pixels. The seed picks a background hue of 300 to 349 for a
    // woman and 170 to 229 otherwise.
    image.fill(QColor::fromHsv(female ? 300 + int(seed % 50) : 170 + int(seed % 60), 60, 225));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QColor hair = female ? QColor(70, 40, 30) : QColor(35, 35, 40);
    // The long hair is drawn first, so the face painted later covers its middle and only the sides
    // and bottom show.
    if (female) {
        p.setBrush(hair);
        p.drawRoundedRect(QRectF(44, 38, 72, 88), 30, 30);
    }
    // seed * 7 % 360 picks the clothing hue apart from the background hue.
    p.setBrush(QColor::fromHsv(int(seed * 7 % 360), 140, 170));
    p.drawEllipse(QRectF(26, 112, 108, 100)); // shoulders
    p.setBrush(QColor(240, 205, 175));
    p.drawEllipse(QRectF(52, 42, 56, 64)); // face
    p.setBrush(hair);
    // Two cubic curves between (50,70) and (110,70) enclose the hair cap lying over the top of the
    // face.
    QPainterPath top;
    top.moveTo(50, 70);
    top.cubicTo(48, 30, 112, 30, 110, 70);
    top.cubicTo(100, 50, 62, 50, 50, 70);
    p.drawPath(top);
    return image;
}

bool writeJpeg(const QImage &image, const QString &path)
{
    QImageWriter writer(path, "jpeg");
    // Quality 85 on the 0 to 100 scale. The result is false when the file cannot be written.
    writer.setQuality(85);
    return writer.write(image);
}

} // namespace

int GatewayService::prepareDemoPictures()
{
    const QDir dir(QDir(m_dataDir).filePath(QStringLiteral("photos")));
    // Returns how many of the three listed users have a portrait file, counting files already on
    // disk. It returns 0 when the photos folder cannot be made.
    if (!QDir().mkpath(dir.path()))
        return 0;
    // Portraits of the users who have set one; the others show the app's default. The
    // site photos are drawn when first asked for (ensureDemoPhoto): most starts need none.
    int made = 0;
    QSqlQuery q(m_db);
    q.exec(QStringLiteral("SELECT user_id, gender FROM users WHERE user_id IN ('E10001', "
                          "'E10002', 'E10004')"));
    while (q.next()) {
        const QString userId = q.value(0).toString();
        const QString name = QStringLiteral("headshot-%1.jpg").arg(userId);
        // An existing file is reused without being redrawn. Only a found or newly written file is
        // recorded in m_headshots, so a failed write leaves that user out of the map.
        if (QFile::exists(dir.filePath(name)) ||
            writeJpeg(portrait(q.value(1).toString() == QLatin1String("F"), qHash(userId)),
                      dir.filePath(name))) {
            m_headshots.insert(userId, name);
            ++made;
        }
    }
    return made;
}

bool GatewayService::ensureDemoPhoto(const QString &name)
{
    const QString path = QDir(m_dataDir).filePath(QStringLiteral("photos/") + name);
    // Names without the 'demo-' prefix are never drawn, and an existing file is never redrawn;
    // both cases just report whether the file exists.
    if (!name.startsWith(QLatin1String("demo-")) || QFile::exists(path))
        return QFile::exists(path);
    QSqlQuery q(m_db);
    // The size is taken from every board message or reply naming this photo, using the largest
    // width and the largest height across them.
    q.prepare(QStringLiteral("SELECT MAX(photo_w), MAX(photo_h) FROM ("
                             "SELECT photo, photo_w, photo_h FROM board_messages UNION ALL "
                             "SELECT photo, photo_w, photo_h FROM board_replies) WHERE photo = ?"));
    q.addBindValue(name);
    if (!q.exec() || !q.next())
        return false;
    const QSize size(q.value(0).toInt(), q.value(1).toInt());
    // With no matching row, MAX gives NULL, which reads as 0, so the empty size refuses to draw.
    // Sides above 4000 px are refused too.
    if (size.isEmpty() || size.width() > 4000 || size.height() > 4000)
        return false;
    return QDir().mkpath(QFileInfo(path).path()) &&
           writeJpeg(sitePhoto(size, qHash(name, 7)), path);
}

} // namespace kova::gw
