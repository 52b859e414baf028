#pragma once

#include <QSslConfiguration>
#include <QString>

#include <optional>

namespace kova::gw {

struct TlsFiles
{
    QString caCertificate;
    QString serverCertificate;
    QString serverKey;
};

// Makes (once) a development CA and a server certificate for 127.0.0.1/localhost
// signed by it, under DATA/tls. Later starts reuse them while they are valid.
std::optional<TlsFiles> ensureCertificates(const QString &dataDir, QString *error);

std::optional<QSslConfiguration> serverConfiguration(const TlsFiles &files, QString *error);

} // namespace kova::gw
