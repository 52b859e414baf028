/*
 * Answers photo requests. The camera origin is handed to the camera host; any other origin opens
 * the sheet with the folder's newest pictures. pick() or cancel() then ends the request through
 * finish(), which calls the stored callback once. The visible property follows whether a callback
 * is waiting.
 */
#include "PhotoPickerHost.h"

#include "PhotoPipeline.h"

#include <QDir>
#include <QStandardPaths>
#include <QUrl>

namespace kova::app {

void PhotoPickerHost::choose(Origin origin, Done done)
{
    if (m_done) // one sheet at a time: the earlier request ends unanswered
        finish({});
    if (origin == Origin::Camera) {
        m_camera.open(std::move(done));
        return;
    }
    m_folder = QString::fromLocal8Bit(qgetenv("KOVA_PHOTO_DIR"));
    if (m_folder.isEmpty())
        m_folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    m_photos.clear();
    const QFileInfoList files = QDir(m_folder).entryInfoList(
        {QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
         QStringLiteral("*.JPG"), QStringLiteral("*.JPEG"), QStringLiteral("*.PNG")},
        QDir::Files | QDir::Readable, QDir::Time);
    // At most 200 files are offered; QDir::Time sorts them newest first.
    for (const QFileInfo &file : files.mid(0, 200))
        m_photos.append(QUrl::fromLocalFile(file.absoluteFilePath()).toString());
    m_done = std::move(done);
    emit visibleChanged();
}

void PhotoPickerHost::pick(const QString &fileUrlOrPath)
{
    if (!m_done)
        return;
    const QUrl url(fileUrlOrPath);
    QString path = url.isLocalFile() ? url.toLocalFile() : fileUrlOrPath.trimmed();
    if (path.startsWith(QLatin1String("~/")))
        path = QDir::home().filePath(path.mid(2));
    finish(inspectPhoto(path));
}

void PhotoPickerHost::cancel()
{
    finish({});
}

void PhotoPickerHost::finish(const Result &result)
{
    // The callback is taken out before it runs, so a choose() made from inside it starts a fresh
    // request instead of being cleared.
    Done done = std::exchange(m_done, {});
    emit visibleChanged();
    if (done)
        done(result);
}

} // namespace kova::app
