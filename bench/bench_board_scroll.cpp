// Scrolling a board of 5,000 messages with portraits and photos (the app's BoardCell
// over the board's row model), frame times while the list moves 24 pixels a frame,
// rendering without waiting for vertical sync (Xvfb, Mesa), against:
//  - the same rows with every picture (portraits and photos) replaced by a solid
//    rectangle of the same size: the board's own cell, read from its file, with its
//    pictures swapped for rectangles; what the pictures cost (goal: p95 <= 1.3x);
//  - the same 5,000 rows drawn as plain rectangles of the same heights: what the whole
//    cell costs, for comparison.
// The runs alternate, three each; the p95 of each side's frames is compared.
#include "BenchStats.h"
#include "board/BoardMessagesModel.h"
#include "platform/AppRuntime.h"
#include "platform/FileSecureStore.h"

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
#include <QQuickView>
#include <QSurfaceFormat>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <vector>

using kova::bench::percentile;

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

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QSG_RENDER_LOOP", "basic");
    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setSwapInterval(0); // measure the work, not the display's rate
    QSurfaceFormat::setDefaultFormat(format);
    QGuiApplication app(argc, argv);
    QGuiApplication::setOrganizationName(QStringLiteral("KovaBench"));
    QTemporaryDir dir;
    // The views' types and singletons come with an app's own engine.
    kova::app::AppRuntime runtime({.secureStore = std::make_unique<kova::platform::FileSecureStore>(
                                       dir.filePath(QStringLiteral("credentials"))),
                                   .imageCacheDir = dir.filePath(QStringLiteral("images")),
                                   .dataFolder = dir.filePath(QStringLiteral("data"))});
    if (!runtime.start())
        return 1;
    for (QObject *root : runtime.engine().rootObjects())
        if (auto *window = qobject_cast<QWindow *>(root))
            window->hide();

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

    QQuickView board(&runtime.engine(), nullptr), solid(&runtime.engine(), nullptr),
        plain(&runtime.engine(), nullptr);
    runtime.engine().rootContext()->setContextProperty(QStringLiteral("boardModel"), &model);
    for (QQuickView *v : {&board, &solid, &plain}) {
        v->resize(390, 844);
    }
    const QByteArray boardQml = R"(import QtQuick
import Kova
import "qrc:/qt/qml/Kova"
RowList { width: 390; height: 844; spacing: 10; reuseItems: true; interactive: true
    model: boardModel
    delegate: BoardCell { } })";
    const QByteArray plainQml = R"(import QtQuick
ListView { width: 390; height: 844; spacing: 10; reuseItems: true
    model: boardModel
    delegate: Rectangle { required property int index; required property real photoHeight
        x: 8; width: 374; height: 150 + photoHeight; radius: 10
        color: index % 2 ? "#ffffff" : "#f4f4f4" } })";
    // The board's cell with its pictures swapped for rectangles of their size.
    QFile cellFile(QStringLiteral(KOVA_QML_DIR "/board/BoardCell.qml"));
    if (!cellFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(cellFile.fileName()));
        return 1;
    }
    QByteArray solidCell = cellFile.readAll();
    if (solidCell.count("RemoteImage {") != 2) {
        std::fprintf(stderr, "BoardCell.qml no longer shows two pictures: update the bench\n");
        return 1;
    }
    solidCell.replace("RemoteImage {", "SolidPicture {");
    // Files outside the module reach its views through its folder.
    solidCell.replace("import Kova\n", "import Kova\nimport \"qrc:/qt/qml/Kova\"\n");
    const QByteArray solidPicture = R"(import QtQuick
Rectangle { property url source; property url placeholder; property int fillMode
    color: "#9aa7b4" })";
    const QByteArray solidQml = R"(import QtQuick
import Kova
import "qrc:/qt/qml/Kova"
RowList { width: 390; height: 844; spacing: 10; reuseItems: true; interactive: true
    model: boardModel
    delegate: SolidCell { } })";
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
    for (const auto &[name, text] :
         {std::pair{"SolidCell.qml", solidCell}, std::pair{"SolidPicture.qml", solidPicture}}) {
        QFile f(qmlDir.filePath(QString::fromLatin1(name)));
        f.open(QIODevice::WriteOnly);
        f.write(text);
    }
    if (!load(board, boardQml, "Board.qml") || !load(solid, solidQml, "Solid.qml") ||
        !load(plain, plainQml, "Plain.qml")) {
        for (const auto &e : board.errors() + solid.errors() + plain.errors())
            std::fprintf(stderr, "%s\n", qPrintable(e.toString()));
        return 1;
    }
    // The photos' row heights come from the board's own layout width.
    model.setRows(makeRows(photos, portraits));

    std::vector<double> boardFrames, solidFrames, plainFrames;
    scrollRun(board), scrollRun(solid), scrollRun(plain); // warm up: fonts, pictures, shaders
    for (int r = 0; r < runsPerSide; ++r) {
        for (auto [view, frames] :
             {std::pair{&solid, &solidFrames}, std::pair{&plain, &plainFrames},
              std::pair{&board, &boardFrames}}) {
            const auto f = scrollRun(*view);
            frames->insert(frames->end(), f.begin(), f.end());
        }
    }
    // Rows that exist after scrolling thousands of pixels: only those near the view.
    auto *content = board.rootObject()->property("contentItem").value<QQuickItem *>();
    const int rowsBuilt = content ? int(content->childItems().size()) : -1;
    const double boardP95 = percentile(boardFrames, 0.95), solidP95 = percentile(solidFrames, 0.95),
                 plainP95 = percentile(plainFrames, 0.95);
    std::printf("5000 messages, %d frames per side: board p50 %.2f ms p95 %.2f ms; pictures as "
                "solid rectangles p50 %.2f ms p95 %.2f ms; plain rectangle rows p50 %.2f ms p95 "
                "%.2f ms\n",
                int(boardFrames.size()), percentile(boardFrames, 0.5), boardP95,
                percentile(solidFrames, 0.5), solidP95, percentile(plainFrames, 0.5), plainP95);
    std::printf("p95 ratio against solid pictures %.2f (goal <= 1.3: %s); against plain rows "
                "%.2f; rows built in the board list: %d (of %d messages)\n",
                boardP95 / solidP95, boardP95 / solidP95 <= 1.3 ? "met" : "NOT met",
                boardP95 / plainP95, rowsBuilt, messageCount);
    return 0;
}
