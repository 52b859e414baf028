/*
 * Builds the network access managers the QML engine uses for remote images. Each manager from
 * create() gets its own disk cache in the configured directory, capped at the configured size. It
 * also gets an SSL configuration holding the default CAs plus the extra ones. The manager turns
 * every GET into a cache-preferring request and applies that SSL configuration to every https
 * request before passing it on.
 */
#include "ImageCache.h"

#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QStandardPaths>

namespace kova::app {

namespace {

// Prefers what the disk cache holds for a picture: photos are stored under names the
// gateway never reuses, so a kept copy is never stale.
class CachingAccessManager final : public QNetworkAccessManager
{
public:
    CachingAccessManager(QSslConfiguration ssl, QObject *parent)
        : QNetworkAccessManager(parent), m_ssl(std::move(ssl))
    {
    }

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &original,
                                 QIODevice *data) override
    {
        // The incoming request is const, so the changed attributes go on a copy.
        QNetworkRequest request(original);
        if (op == GetOperation)
            request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                                 QNetworkRequest::PreferCache);
        if (request.url().scheme() == QLatin1String("https"))
            request.setSslConfiguration(m_ssl);
        return QNetworkAccessManager::createRequest(op, request, data);
    }

private:
    QSslConfiguration m_ssl;
};

} // namespace

ImageCache::ImageCache(QString directory, QList<QSslCertificate> extraCa, qint64 maxBytes)
    : m_directory(std::move(directory)), m_extraCa(std::move(extraCa)), m_maxBytes(maxBytes)
{
}

QString ImageCache::defaultDirectory()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/images");
}

QNetworkAccessManager *ImageCache::create(QObject *parent)
{
    // Starts from the process-wide defaults, so the extra CAs are added to those already trusted
    // rather than replacing them.
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    if (!m_extraCa.isEmpty())
        ssl.addCaCertificates(m_extraCa);
    auto *manager = new CachingAccessManager(ssl, parent);
    auto *cache = new QNetworkDiskCache(manager);
    cache->setCacheDirectory(m_directory);
    cache->setMaximumCacheSize(m_maxBytes);
    manager->setCache(cache);
    return manager;
}

} // namespace kova::app
