/*
 * Gives the gateway a TLS setup for development. ensureCertificates reuses the tls folder under
 * dataDir while its server certificate loads and stays valid for more than a day. Otherwise it
 * runs the openssl command three times in a per-process work folder: once for an EC certificate
 * authority, once for a localhost key and request, and once for a server certificate signed by
 * that authority. The folder is then renamed into place. serverConfiguration takes the returned
 * file paths and loads them into a QSslConfiguration that presents the server certificate followed
 * by the CA.
 */
#include "Certificates.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSslCertificate>
#include <QSslKey>

namespace kova::gw {

namespace {

// These are the settings for the self-signed authority, applied through -extensions v3_ca; prompt
// = no takes the name from [dn] without asking.
const char caConfig[] = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = Kova Gateway Development CA
O = Kova Order
[v3_ca]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash
)";

const char serverConfig[] = R"([req]
distinguished_name = dn
prompt = no
[dn]
CN = localhost
O = Kova Order
[v3_server]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1,DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid,issuer
)";

bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    // Truncate removes the rest of any longer file left from before.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

bool runOpenssl(const QStringList &args, const QString &workDir, QString *error)
{
    QProcess process;
    // openssl runs inside the work folder, so the bare file names in its arguments resolve there.
    process.setWorkingDirectory(workDir);
    // Merged channels let the failure text include openssl's error output.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), args);
    if (!process.waitForStarted(10000)) {
        *error = QStringLiteral("cannot run openssl (install the Debian package 'openssl')");
        return false;
    }
    process.waitForFinished(60000);
    // A failure reports the subcommand, args.value(0) such as "req", together with openssl's
    // trimmed output.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *error = QStringLiteral("openssl %1 failed: %2")
                     .arg(args.value(0), QString::fromLocal8Bit(process.readAll()).trimmed());
        return false;
    }
    return true;
}

TlsFiles filesIn(const QString &dir)
{
    return {dir + QStringLiteral("/ca.pem"), dir + QStringLiteral("/server.pem"),
            dir + QStringLiteral("/server.key")};
}

// Usable means that all three files exist, the server certificate parses as PEM, and it expires
// more than a day from now. The CA's expiry is not checked.
bool usable(const TlsFiles &files)
{
    QFile file(files.serverCertificate);
    if (!file.open(QIODevice::ReadOnly) || !QFile::exists(files.caCertificate) ||
        !QFile::exists(files.serverKey))
        return false;
    const auto certs = QSslCertificate::fromData(file.readAll(), QSsl::Pem);
    // A day of margin so a long test run never meets the expiry.
    return !certs.isEmpty() &&
           certs.first().expiryDate() > QDateTime::currentDateTimeUtc().addDays(1);
}

bool generate(const QString &dir, QString *error)
{
    // Each step makes a new P-256 key, and -nodes leaves it unencrypted so it loads without a
    // password.
    const QStringList ecKey = {
        QStringLiteral("-newkey"), QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
        QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    if (!writeFile(dir + QStringLiteral("/ca.cnf"), caConfig) ||
        !writeFile(dir + QStringLiteral("/server.cnf"), serverConfig)) {
        *error = QStringLiteral("cannot write into %1").arg(dir);
        return false;
    }
    // 64 random bits with the top bit cleared give a positive serial of 16 hex digits; a draw of
    // all ones becomes 0x7fffffffffffffff.
    const QString serial = QStringLiteral("0x%1").arg(
        QRandomGenerator::global()->generate64() & 0x7fffffffffffffffULL, 16, 16, QLatin1Char('0'));
    // The three steps are joined with &&, so the first failure stops the rest and leaves its text
    // in error. They make a CA valid for 3650 days, then the server key and request, then the
    // signed server certificate valid for 825 days.
    return runOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-x509"),
                                  QStringLiteral("-config"), QStringLiteral("ca.cnf"),
                                  QStringLiteral("-extensions"), QStringLiteral("v3_ca")} +
                          ecKey +
                          QStringList{QStringLiteral("-keyout"), QStringLiteral("ca.key"),
                                      QStringLiteral("-out"), QStringLiteral("ca.pem"),
                                      QStringLiteral("-days"), QStringLiteral("3650"),
                                      QStringLiteral("-sha256")},
                      dir, error) &&
           runOpenssl(QStringList{QStringLiteral("req"), QStringLiteral("-new"),
                                  QStringLiteral("-config"), QStringLiteral("server.cnf")} +
                          ecKey +
                          QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                                      QStringLiteral("-out"), QStringLiteral("server.csr")},
                      dir, error) &&
           runOpenssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                       QStringLiteral("server.csr"), QStringLiteral("-CA"),
                       QStringLiteral("ca.pem"), QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                       QStringLiteral("-set_serial"), serial, QStringLiteral("-days"),
                       QStringLiteral("825"), QStringLiteral("-sha256"), QStringLiteral("-extfile"),
                       QStringLiteral("server.cnf"), QStringLiteral("-extensions"),
                       QStringLiteral("v3_server"), QStringLiteral("-out"),
                       QStringLiteral("server.pem")},
                      dir, error);
}

} // namespace

std::optional<TlsFiles> ensureCertificates(const QString &dataDir, QString *error)
{
    const QString finalDir = QDir(dataDir).absoluteFilePath(QStringLiteral("tls"));
    if (usable(filesIn(finalDir)))
        return filesIn(finalDir);

    // Made aside and renamed into place, so two gateways started on one data
    // folder at the same moment never see half-written files.
    const QString work =
        QStringLiteral("%1.new-%2").arg(finalDir).arg(QCoreApplication::applicationPid());
    // Clears any leftover folder with the same name, such as tls.new-4242, from an earlier process
    // that had the same pid.
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work)) {
        *error = QStringLiteral("cannot create %1").arg(work);
        return std::nullopt;
    }
    if (!generate(work, error)) {
        QDir(work).removeRecursively();
        return std::nullopt;
    }
    // Both private keys are made readable and writable by the owner only before the folder moves
    // into place.
    QFile::setPermissions(work + QStringLiteral("/ca.key"), QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(work + QStringLiteral("/server.key"),
                          QFile::ReadOwner | QFile::WriteOwner);
    // A rename onto an existing folder fails, so a final folder holding unusable files is removed
    // first.
    if (QFileInfo::exists(finalDir) && !usable(filesIn(finalDir)))
        QDir(finalDir).removeRecursively();
    if (!QDir().rename(work, finalDir))
        QDir(work).removeRecursively(); // another gateway was quicker: use its files
    // Checked again because, after losing the race, the files in place belong to another gateway.
    if (!usable(filesIn(finalDir))) {
        *error = QStringLiteral("no usable certificate in %1").arg(finalDir);
        return std::nullopt;
    }
    return filesIn(finalDir);
}

// Loads the three files that ensureCertificates returns. The key is read as EC because generate
// makes EC keys, and the chain lists the server certificate before the CA.
std::optional<QSslConfiguration> serverConfiguration(const TlsFiles &files, QString *error)
{
    QFile certFile(files.serverCertificate);
    QFile keyFile(files.serverKey);
    QFile caFile(files.caCertificate);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly) ||
        !caFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the certificate files");
        return std::nullopt;
    }
    const auto certs = QSslCertificate::fromData(certFile.readAll(), QSsl::Pem);
    const auto ca = QSslCertificate::fromData(caFile.readAll(), QSsl::Pem);
    const QSslKey key(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
    if (certs.isEmpty() || ca.isEmpty() || key.isNull()) {
        *error = QStringLiteral("the certificate or key does not load");
        return std::nullopt;
    }
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificateChain({certs.first(), ca.first()});
    config.setPrivateKey(key);
    config.setPeerVerifyMode(QSslSocket::VerifyNone); // clients bring no certificate
    return config;
}

} // namespace kova::gw
