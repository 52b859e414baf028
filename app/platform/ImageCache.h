#pragma once

#include <QList>
#include <QQmlNetworkAccessManagerFactory>
#include <QSslCertificate>
#include <QString>

class QNetworkAccessManager;

namespace kova::app {

// Network access for the views' remote images (portraits and board photos): answers
// are kept on disk, a picture already there is shown without asking the network again,
// and the gateway's CA is trusted besides the system's (certificate checks stay on).
class ImageCache final : public QQmlNetworkAccessManagerFactory
{
public:
    ImageCache(QString directory, QList<QSslCertificate> extraCa, qint64 maxBytes = 100 << 20);

    // Called by the engine, possibly on its image-loading thread.
    QNetworkAccessManager *create(QObject *parent) override;

    QString directory() const { return m_directory; }
    // Where the app keeps it when not told otherwise.
    static QString defaultDirectory();

private:
    QString m_directory;
    QList<QSslCertificate> m_extraCa;
    qint64 m_maxBytes;
};

} // namespace kova::app
