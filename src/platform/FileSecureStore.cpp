/*
 * Keeps credentials as string values in a JSON object held in memory and mirrored in one file. The
 * constructor first checks the folder and then loads the file; any check that fails clears
 * m_usable and records why in m_problem. After that, setValue does nothing and describe reports
 * the refusal. Each real change rewrites the whole file through save, which writes a temporary
 * file and renames it over the old one.
 */
#include "FileSecureStore.h"

#include <QDir>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcStore, "kova.store")

namespace kova::platform {

namespace {
// Any group or other permission bit: a mode of 0750 leaves 0050 here, so it is refused.
constexpr mode_t privateBits = S_IRWXG | S_IRWXO;

QString errnoText()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}
} // namespace

QString FileSecureStore::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/credentials");
}

FileSecureStore::FileSecureStore(QString folder)
    : m_folder(std::move(folder)), m_file(m_folder + QStringLiteral("/credentials.json"))
{
    m_usable = checkFolder();
    if (m_usable)
        load();
    if (!m_usable)
        qCWarning(lcStore).noquote() << "credential file store refused:" << m_problem;
}

bool FileSecureStore::checkFolder()
{
    const QByteArray path = QFile::encodeName(m_folder);
    // Only the parents are made here; mkdir below makes the folder itself with 0700, before the
    // umask is applied.
    QDir().mkpath(QFileInfo(m_folder).absolutePath());
    if (::mkdir(path.constData(), 0700) != 0 && errno != EEXIST) {
        m_problem = QStringLiteral("cannot create %1: %2").arg(m_folder, errnoText());
        return false;
    }
    struct stat st
    {
    };
    // lstat does not follow links, so a symlink at the folder path fails S_ISDIR and is refused.
    if (::lstat(path.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        m_problem = QStringLiteral("%1 is not a folder").arg(m_folder);
        return false;
    }
    // 0700 passes; 0755 gives 0055 and is refused, and the message shows the mode in octal.
    if (st.st_uid != ::geteuid() || (st.st_mode & privateBits) != 0) {
        m_problem = QStringLiteral("%1 is open to others (mode %2) or not ours")
                        .arg(m_folder)
                        .arg(st.st_mode & 07777, 0, 8);
        return false;
    }
    return true;
}

void FileSecureStore::load()
{
    const QByteArray path = QFile::encodeName(m_file);
    // O_NOFOLLOW makes the open fail on a symlink, so a link is refused rather than read.
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A missing file is a first start: the store stays usable and starts empty.
        if (errno != ENOENT) {
            m_usable = false;
            m_problem = QStringLiteral("cannot open %1: %2").arg(m_file, errnoText());
        }
        return;
    }
    struct stat st
    {
    };
    // The checks run on the open descriptor, so they hold for the very file that is read.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() ||
        (st.st_mode & privateBits) != 0) {
        ::close(fd);
        m_usable = false;
        m_problem = QStringLiteral("%1 is readable by others or not ours").arg(m_file);
        return;
    }
    QFile file;
    // QFile takes over the descriptor and closes it; text that does not parse to an object yields
    // an empty set.
    if (file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        m_values = QJsonDocument::fromJson(file.readAll()).object();
    else
        ::close(fd);
}

bool FileSecureStore::save()
{
    // Write a fresh private file next to the old one, then swap it in atomically.
    const QString tmp = m_file + QStringLiteral(".new");
    const QByteArray tmpPath = QFile::encodeName(tmp);
    ::unlink(tmpPath.constData());
    // The unlink above clears a leftover, which O_EXCL would otherwise turn into a failure.
    const int fd =
        ::open(tmpPath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        qCWarning(lcStore).noquote() << "cannot write credentials:" << errnoText();
        return false;
    }
    const QByteArray data = QJsonDocument(m_values).toJson(QJsonDocument::Compact);
    bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    // The data is synced before the rename so the swapped-in file is complete; a failed write
    // still counts.
    ok = ::fsync(fd) == 0 && ok;
    ::close(fd);
    // On failure the temporary file is removed and the old file stays as it was.
    if (!ok || ::rename(tmpPath.constData(), QFile::encodeName(m_file).constData()) != 0) {
        qCWarning(lcStore).noquote() << "cannot write credentials:" << errnoText();
        ::unlink(tmpPath.constData());
        return false;
    }
    return true;
}

std::optional<QString> FileSecureStore::value(const QString &service) const
{
    const QString v = m_values.value(service).toString();
    // An empty string or a non-string JSON value both read as absent.
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

void FileSecureStore::setValue(const QString &service, const std::optional<QString> &value)
{
    if (!m_usable)
        return;
    // Each save is a synced write: one that would change nothing is not made (a first
    // start clears an identity that was never there).
    if (value && !value->isEmpty()) {
        if (m_values.value(service) == QJsonValue(*value))
            return;
        m_values.insert(service, *value);
    } else {
        // Clearing an entry that is not there writes nothing.
        if (!m_values.contains(service))
            return;
        m_values.remove(service);
    }
    // m_values keeps the change whatever save returns.
    save();
}

QString FileSecureStore::describe() const
{
    return m_usable ? QStringLiteral("private file %1").arg(m_file)
                    : QStringLiteral("refused private file %1 (%2)").arg(m_file, m_problem);
}

} // namespace kova::platform
