// Scrolling a board of 5,000 messages with portraits and photos (the app's BoardCell
// over the board's row model) against the same 5,000 rows drawn as plain rectangles of
// the same heights: frame times while the list moves 24 pixels a frame, rendering
// without waiting for vertical sync (Xvfb, Mesa). The runs alternate, three each; the
// p95 of each side's frames is compared. Goal: p95 at most 1.3× the plain list's.
#include "board/BoardMessagesModel.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QPainter>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickView>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

void qml_register_types_Kova();

namespace {

constexpr int messageCount = 5000;
constexpr int framesPerRun = 400;
constexpr int runsPerSide = 3;

QList<kova::board::BoardMessagesModel::Row> makeRows(const QStringList &photos,
                                                     const QStringList &portraits)
{
    const QSize sizes[] = {{1200, 900}, {900, 1200}, {1080, 1080},
                           {1280, 720}, {720, 1280}, {1600, 600}};
    QList<kova::board::BoardMessagesModel::Row> rows;
    for (int i = 0; i < messageCount; ++i) {
        const bool photo = i % 4 != 0;
        const QSize size = sizes[i % 6];
        QJsonObject m{
            {"msgID", QString("M%1").arg(i)},
            {"row", messageCount - i},
            {"userName", i % 2 ? "陳美玲" : "王小明"},
            {"gender", i % 2 ? "F" : "M"},
            {"headshot", i % 3 ? portraits.value(i % portraits.size()) : QString()},
            {"postTime", "2026/12/01 08:00"},
            {"postContent", QString("第%1則：工地入口施工中，司機請改走北側便道。").arg(i)},
            {"photoURL", photo ? photos.value(i % 6) : QString()},
            {"postWidth", photo ? size.width() : 0},
            {"postHeight", photo ? size.height() : 0},
            {"createUser", "E10002"},
            {"replyTotal", i % 5},
            {"replyList",
             QJsonArray{QJsonObject{{"userName", "林志豪"}, {"postContent", "收到"}}}}};
        kova::board::BoardMessagesModel::Row row;
        row.message = m;
        rows.append(row);
    }
    return rows;
}

QString writeJpeg(const QString &path, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, size.width(), size.height());
    g.setColorAt(0, color);
    g.setColorAt(1, color.darker(180));
    p.fillRect(image.rect(), g);
    p.end();
    image.save(path, "JPEG", 85);
    return QUrl::fromLocalFile(path).toString();
}

// Frame intervals while the list scrolls down `framesPerRun` frames from the top.
std::vector<double> scrollRun(QQuickView &view)
{
    auto *list = view.rootObject();
    list->setProperty("contentY", 0);
    QCoreApplication::processEvents();
    std::vector<double> frames;
    QElapsedTimer timer;
    int frame = 0;
    QEventLoop loop;
    QMetaObject::Connection c = QObject::connect(&view, &QQuickWindow::frameSwapped, &loop, [&] {
        if (frame > 0)
            frames.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        if (++frame > framesPerRun) {
            loop.quit();
            return;
        }
        list->setProperty("contentY", list->property("contentY").toDouble() + 24);
        view.update();
    });
    view.update();
    loop.exec();
    QObject::disconnect(c);
    return frames;
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * v.size()))];
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0); // measure the work, not the display's rate
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    [[maybe_unused]] volatile auto keep = &qml_register_types_Kova;

    QTemporaryDir dir;
    QStringList photos, portraits;
    const QSize sizes[] = {{1200, 900}, {900, 1200}, {1080, 1080},
                           {1280, 720}, {720, 1280}, {1600, 600}};
    for (int i = 0; i < 6; ++i)
        photos << writeJpeg(dir.filePath(QString("p%1.jpg").arg(i)), sizes[i],
                            QColor::fromHsv(i * 50, 120, 220));
    for (int i = 0; i < 3; ++i)
        portraits << writeJpeg(dir.filePath(QString("h%1.jpg").arg(i)), QSize(160, 160),
                               QColor::fromHsv(200 + i * 40, 80, 200));

    kova::board::BoardMessagesModel model;
    model.setCellWidth(374);
    model.setRows(makeRows(photos, portraits));

    QQuickView board, plain;
    for (QQuickView *v : {&board, &plain}) {
        v->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        v->rootContext()->setContextProperty(QStringLiteral("boardModel"), &model);
        v->resize(390, 844);
    }
    const QByteArray boardQml = R"(import QtQuick
import Kova
RowList { width: 390; height: 844; spacing: 10; reuseItems: true; interactive: true
    model: boardModel
    delegate: BoardCell { } })";
    const QByteArray plainQml = R"(import QtQuick
ListView { width: 390; height: 844; spacing: 10; reuseItems: true
    model: boardModel
    delegate: Rectangle { required property int index; required property real photoHeight
        x: 8; width: 374; height: 150 + photoHeight; radius: 10
        color: index % 2 ? "#ffffff" : "#f4f4f4" } })";
    QTemporaryDir qmlDir;
    auto load = [&](QQuickView &v, const QByteArray &qml, const QString &name) {
        QFile f(qmlDir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(qml);
        f.close();
        v.setSource(QUrl::fromLocalFile(f.fileName()));
        v.show();
        return v.rootObject() != nullptr;
    };
    if (!load(board, boardQml, "Board.qml") || !load(plain, plainQml, "Plain.qml")) {
        for (const auto &e : board.errors() + plain.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    // The photos' row heights come from the board's own layout width.
    model.setRows(makeRows(photos, portraits));

    std::vector<double> boardFrames, plainFrames;
    scrollRun(board), scrollRun(plain); // warm up: fonts, pictures, shaders
    for (int r = 0; r < runsPerSide; ++r) {
        auto p = scrollRun(plain);
        plainFrames.insert(plainFrames.end(), p.begin(), p.end());
        auto b = scrollRun(board);
        boardFrames.insert(boardFrames.end(), b.begin(), b.end());
    }
    // Rows that exist after scrolling thousands of pixels: only those near the view.
    auto *content = board.rootObject()->property("contentItem").value<QQuickItem *>();
    const int rowsBuilt = content ? int(content->childItems().size()) : -1;
    const double boardP95 = percentile(boardFrames, 0.95), plainP95 = percentile(plainFrames, 0.95);
    const double ratio = boardP95 / plainP95;
    std::printf("5000 messages, %d frames per side: board p50 %.2f ms p95 %.2f ms; plain p50 "
                "%.2f ms p95 %.2f ms\n",
                int(boardFrames.size()), percentile(boardFrames, 0.5), boardP95,
                percentile(plainFrames, 0.5), plainP95);
    std::printf("p95 ratio %.2f (goal <= 1.3): %s; rows built in the board list: %d (of %d "
                "messages)\n",
                ratio, ratio <= 1.3 ? "met" : "NOT met", rowsBuilt, messageCount);
    return 0;
}
