#include "KeychainSecureStore.h"

#include "FileSecureStore.h"

#include <QEventLoop>
#include <QLoggingCategory>
#include <QTimer>

#include <qt6keychain/keychain.h>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

namespace kova::platform {

namespace {
// Runs one keyring job to its end. Only used while the store opens and in flush(),
// never from inside a screen's completion.
void runToEnd(QKeychain::Job *job, int timeoutMs = 10'000)
{
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    loop.exec();
}
} // namespace

std::unique_ptr<KeychainSecureStore> KeychainSecureStore::open(const QString &account,
                                                               const QStringList &services)
{
    std::unique_ptr<KeychainSecureStore> store(new KeychainSecureStore(account));
    for (const QString &service : services) {
        QKeychain::ReadPasswordJob job(service);
        job.setAutoDelete(false);
        job.setKey(account);
        runToEnd(&job);
        if (job.error() == QKeychain::NoError) {
            if (!job.textData().isEmpty())
                store->m_cache.insert(service, job.textData());
        } else if (job.error() != QKeychain::EntryNotFound) {
            qCInfo(lcStore).noquote() << "keyring not usable:" << job.errorString();
            return nullptr;
        }
    }
    // A keyring may answer reads but refuse writes (no unlocked default collection and
    // no way to ask the user): identity written there would be lost, so such a
    // keyring does not count.
    QKeychain::WritePasswordJob probe(QStringLiteral("kova.probe"));
    probe.setAutoDelete(false);
    probe.setKey(account);
    probe.setTextData(QStringLiteral("probe"));
    runToEnd(&probe);
    if (probe.error() != QKeychain::NoError) {
        qCInfo(lcStore).noquote() << "keyring refuses writes:" << probe.errorString();
        return nullptr;
    }
    QKeychain::DeletePasswordJob cleanup(QStringLiteral("kova.probe"));
    cleanup.setAutoDelete(false);
    cleanup.setKey(account);
    runToEnd(&cleanup);
    return store;
}

std::optional<QString> KeychainSecureStore::value(const QString &service) const
{
    const QString v = m_cache.value(service);
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

void KeychainSecureStore::setValue(const QString &service, const std::optional<QString> &value)
{
    QKeychain::Job *job = nullptr;
    if (value && !value->isEmpty()) {
        m_cache.insert(service, *value);
        auto *write = new QKeychain::WritePasswordJob(service);
        write->setTextData(*value);
        job = write;
    } else {
        m_cache.remove(service);
        job = new QKeychain::DeletePasswordJob(service);
    }
    job->setKey(m_account);
    job->setAutoDelete(true);
    ++m_pendingWrites;
    QObject::connect(job, &QKeychain::Job::finished, job, [this, service](QKeychain::Job *j) {
        --m_pendingWrites;
        if (j->error() != QKeychain::NoError && j->error() != QKeychain::EntryNotFound)
            qCWarning(lcStore).noquote()
                << "keyring write of" << service << "failed:" << j->errorString();
    });
    job->start();
}

void KeychainSecureStore::flush()
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (m_pendingWrites <= 0)
            loop.quit();
    });
    poll.start(10);
    QTimer::singleShot(10'000, &loop, &QEventLoop::quit);
    if (m_pendingWrites > 0)
        loop.exec();
}

QString KeychainSecureStore::describe() const
{
    return QStringLiteral("desktop keyring (Secret Service)");
}

std::unique_ptr<SecureStore> openCredentialStore(const QString &account)
{
    // Every entry the app reads: the keyring is read once, here. "deviceToken" is the
    // push service's own (see MqttPushService).
    const QStringList services{QStringLiteral("userId"), QStringLiteral("userName"),
                               QStringLiteral("userAccount"), QStringLiteral("pushToken"),
                               QStringLiteral("deviceToken")};
    std::unique_ptr<SecureStore> store;
    // Without a session bus there is no Secret Service to talk to; asking would only
    // try to auto-launch a bus with no keyring in it, which costs start-up time.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qCInfo(lcStore) << "no D-Bus session: keyring not tried";
    else if (qEnvironmentVariableIsEmpty("KOVA_NO_KEYRING"))
        store = KeychainSecureStore::open(account, services);
    if (!store)
        store = std::make_unique<FileSecureStore>(FileSecureStore::defaultFolder());
    qCInfo(lcStore).noquote() << "credential store:" << store->describe();
    return store;
}

} // namespace kova::platform
