// kova-gateway: the development stand-in for the producer's gateway, its push
// endpoints and the version-check service, over HTTPS on 127.0.0.1.
#include "Certificates.h"
#include "Database.h"
#include "GatewayServer.h"
#include "GatewayService.h"
#include "PushBroker.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <memory>

#include <sys/stat.h>

using namespace kova::gw;

namespace {

// Prints the message to stderr after the program's name and returns 1, so a caller in main can
// exit with a failure in one step as `return fail(...)`.
int fail(const QString &message)
{
    std::fprintf(stderr, "kova-gateway: %s\n", qPrintable(message));
    return 1;
}

// Request bodies held in memory at once, across all connections.
constexpr qint64 bodyMemoryBytes = 96 * 1024 * 1024;

// Reads a decimal port and returns true only when the text is a number no larger than 65535. For
// example, "8443" gives true and 8443, while "70000" parses but gives false; 0 is accepted.
bool parsePort(const QString &text, quint16 *port)
{
    bool ok = false;
    const uint value = text.toUInt(&ok);
    *port = quint16(value);
    return ok && value <= 65535;
}

} // namespace

// Parses the options and prepares the data folder and database. It then runs the one-shot
// commands: --generate-customers carries on afterwards, while --deliver exits. Finally it starts
// both HTTPS listeners and the optional push broker, prints one JSON line on stdout and runs the
// event loop.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kova-gateway"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development gateway of Kova Order"));
    parser.addHelpOption();
    // The default folder is relative to the working directory; it is made absolute further down,
    // so every later path is absolute.
    const QCommandLineOption dataOpt(
        QStringLiteral("data"),
        QStringLiteral("Data folder (certificates, database, mails, photos)."),
        QStringLiteral("dir"), QStringLiteral("build/gateway-data"));
    const QCommandLineOption portOpt(QStringLiteral("port"),
                                     QStringLiteral("Gateway HTTPS port; 0 picks a free one."),
                                     QStringLiteral("n"), QStringLiteral("8443"));
    const QCommandLineOption versionPortOpt(
        QStringLiteral("version-port"),
        QStringLiteral("Version-check HTTPS port; 0 picks a free one."), QStringLiteral("n"),
        QStringLiteral("8444"));
    const QCommandLineOption dbOpt(
        QStringLiteral("db"),
        QStringLiteral("SQLite file, or :memory:. Default DATA/gateway.sqlite."),
        QStringLiteral("file"));
    const QCommandLineOption versionCodeOpt(
        QStringLiteral("version-code"),
        QStringLiteral("Version-check answer: 00, 0022 (optional update) "
                       "or 0023 (forced update)."),
        QStringLiteral("code"), QStringLiteral("00"));
    const QCommandLineOption seedOpt(
        QStringLiteral("seed"),
        QStringLiteral("demo: load the demo data into a new database; none: empty."),
        QStringLiteral("kind"), QStringLiteral("demo"));
    const QCommandLineOption generateOpt(
        QStringLiteral("generate-customers"),
        QStringLiteral("Add N generated customers to the user of --generate-for."),
        QStringLiteral("n"));
    const QCommandLineOption generateForOpt(
        QStringLiteral("generate-for"),
        QStringLiteral("Login name that gets the generated customers."), QStringLiteral("user"),
        QStringLiteral("demo"));
    const QCommandLineOption faultOpt(
        QStringLiteral("fault"),
        QStringLiteral("Start with a fault: MODE[:ms] (delay, stall, drop, html, "
                       "http500, closeAfterRead)."),
        QStringLiteral("mode"));
    const QCommandLineOption deliverOpt(
        QStringLiteral("deliver"),
        QStringLiteral("Record a delivery of QTY (next argument) against order "
                       "VBELN in the database, then exit."),
        QStringLiteral("vbeln"));
    const QCommandLineOption maxConnectionsOpt(
        QStringLiteral("max-connections"),
        QStringLiteral("Connections held at once per port (default 256)."), QStringLiteral("n"));
    const QCommandLineOption maxPerClientOpt(
        QStringLiteral("max-per-client"),
        QStringLiteral("Connections held at once per client address (default 64)."),
        QStringLiteral("n"));
    const QCommandLineOption timeoutOpt(
        QStringLiteral("timeout"),
        QStringLiteral("Milliseconds a TLS handshake, the start of a request or an idle "
                       "keep-alive connection may take (default 20000)."),
        QStringLiteral("ms"));
    const QCommandLineOption pushBrokerOpt(
        QStringLiteral("push-broker"),
        QStringLiteral("Send notices through a Mosquitto broker on this port (0: a free one); "
                       "its configuration is written to DATA/push/mosquitto.conf."),
        QStringLiteral("port"));
    parser.addOptions({dataOpt, portOpt, versionPortOpt, dbOpt, versionCodeOpt, seedOpt,
                       generateOpt, generateForOpt, faultOpt, deliverOpt, maxConnectionsOpt,
                       maxPerClientOpt, timeoutOpt, pushBrokerOpt});
    // The quantity is read only when --deliver is set; otherwise any positional argument is
    // ignored.
    parser.addPositionalArgument(QStringLiteral("qty"), QStringLiteral("Quantity for --deliver."),
                                 QStringLiteral("[qty]"));
    // QCommandLineParser::process handles --help and rejects unknown options by printing a message
    // and exiting, before anything is created on disk.
    parser.process(app);

    // The data folder holds the CA key, password hashes and mails: for our user only,
    // including whatever SQLite, openssl and the gateway create in it later.
    umask(077);
    // The umask only affects files created from now on, so the folder's own mode is narrowed below
    // in case mkpath found it already there.
    const QString dataDir = QDir(parser.value(dataOpt)).absolutePath();
    if (!QDir().mkpath(dataDir))
        return fail(QStringLiteral("cannot create the data folder %1").arg(dataDir));
    QFile::setPermissions(dataDir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // --db overrides the default path; ":memory:" is passed on unchanged and has no file on disk.
    const QString dbPath = parser.isSet(dbOpt)
                               ? parser.value(dbOpt)
                               : QDir(dataDir).filePath(QStringLiteral("gateway.sqlite"));
    const QString seed = parser.value(seedOpt);
    // The seed kind is checked before the database is opened, so a wrong value fails without
    // touching any file.
    if (seed != QLatin1String("demo") && seed != QLatin1String("none"))
        return fail(QStringLiteral("--seed must be demo or none"));

    QString error;
    // Validity is tested only after the permission loop, so files left behind by a failed open are
    // narrowed too; the error text is filled by openDatabase.
    QSqlDatabase db = openDatabase(dbPath, &error);
    // Made by an earlier version with the default mode.
    for (const QString &suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // The file, its -wal and its -shm are each narrowed to owner read and write when they
        // exist. The in-memory name is skipped because it names no file.
        if (dbPath != QLatin1String(":memory:") && QFile::exists(dbPath + suffix))
            QFile::setPermissions(dbPath + suffix, QFile::ReadOwner | QFile::WriteOwner);
    }
    if (!db.isValid())
        return fail(error);
    // With "none" the database is used as it is found; only "demo" loads data and then prepares
    // the demo pictures.
    if (seed == QLatin1String("demo") && !seedDemo(db, &error))
        return fail(error);
    GatewayService service(db, dataDir);
    if (seed == QLatin1String("demo"))
        service.prepareDemoPictures();

    // The count must parse and must not be negative. On failure the service's message is used, or
    // the usage text when that message is empty: for example, "abc" gives ok false and the usage
    // text. On success the message goes to stderr and start-up continues.
    if (parser.isSet(generateOpt)) {
        bool ok = false;
        const int count = parser.value(generateOpt).toInt(&ok);
        QString message;
        if (!ok || count < 0 ||
            !service.generateCustomers(count, parser.value(generateForOpt), &message))
            return fail(message.isEmpty() ? QStringLiteral("--generate-customers needs a count")
                                          : message);
        std::fprintf(stderr, "%s\n", qPrintable(message));
    }

    // This records the delivery and exits without starting any listener. The message goes to
    // stdout with exit code 0 on success, and to stderr with exit code 1 otherwise.
    if (parser.isSet(deliverOpt)) {
        // A missing positional argument gives an empty string here.
        const auto qty = readNumber(parser.positionalArguments().value(0));
        if (!qty)
            return fail(QStringLiteral("--deliver VBELN QTY needs a quantity"));
        QString message;
        const bool ok = service.recordDelivery(parser.value(deliverOpt), *qty, &message);
        std::fprintf(ok ? stdout : stderr, "%s\n", qPrintable(message));
        return ok ? 0 : 1;
    }

    // Ports are checked only on the serving path, after the one-shot commands have returned.
    quint16 port = 0;
    quint16 versionPort = 0;
    if (!parsePort(parser.value(portOpt), &port) ||
        !parsePort(parser.value(versionPortOpt), &versionPort))
        return fail(QStringLiteral("ports must be numbers from 0 to 65535"));

    VersionAnswer version;
    version.code = parser.value(versionCodeOpt);
    // Only the three answers named in the option's help are accepted.
    if (version.code != QLatin1String("00") && version.code != QLatin1String("0022") &&
        version.code != QLatin1String("0023"))
        return fail(QStringLiteral("--version-code must be 00, 0022 or 0023"));

    Fault fault;
    if (parser.isSet(faultOpt)) {
        // "stall:5000" gives mode stall and 5000 ms, while "delay" alone gives 0 ms. An unknown
        // name, non-numeric ms or negative ms fails; parts after the second are ignored.
        const QStringList parts = parser.value(faultOpt).split(QLatin1Char(':'));
        const auto mode = Fault::modeFromName(parts.value(0));
        bool ok = true;
        fault.ms = parts.size() > 1 ? parts[1].toInt(&ok) : 0;
        if (!mode || !ok || fault.ms < 0)
            return fail(QStringLiteral("--fault must be MODE[:ms]"));
        fault.mode = *mode;
    }

    // The certificates live in the data folder. Their CA certificate is also sent in the ready
    // line and handed to the push publisher.
    const auto tls = ensureCertificates(dataDir, &error);
    if (!tls)
        return fail(error);
    const auto ssl = serverConfiguration(*tls, &error);
    if (!ssl)
        return fail(error);

    // Each option overrides its HttpLimits field only when given, and must be at least 1. The
    // error names the option by its first name, for example "--timeout must be a positive number".
    HttpLimits limits;
    for (const auto &[option, value] : {std::pair{&maxConnectionsOpt, &limits.maxConnections},
                                        std::pair{&maxPerClientOpt, &limits.maxPerClient},
                                        std::pair{&timeoutOpt, &limits.timeoutMs}}) {
        if (!parser.isSet(*option))
            continue;
        bool ok = false;
        *value = parser.value(*option).toInt(&ok);
        if (!ok || *value < 1)
            return fail(
                QStringLiteral("--%1 must be a positive number").arg(option->names().first()));
    }
    // bodyMemoryBytes (96 MiB) caps the request bodies held at once across all connections.
    GatewayServer server(&service, *ssl, limits, bodyMemoryBytes);
    server.setVersionAnswer(version);
    server.setFault(fault);
    // When 0 is asked for, the ports actually bound are read back afterwards through gatewayPort
    // and versionPort.
    if (!server.listen(port, versionPort, &error))
        return fail(error);

    // The base URL is set after listen so that it carries the bound port even when 0 was asked
    // for.
    service.setBaseUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.gatewayPort()));
    std::optional<PushBrokerSetup> broker;
    std::unique_ptr<PushPublisher> publisher;
    // The publisher is owned here and the service keeps only a raw pointer. Both live in main's
    // scope, so the publisher outlives app.exec.
    if (parser.isSet(pushBrokerOpt)) {
        quint16 brokerPort = 0;
        if (!parsePort(parser.value(pushBrokerOpt), &brokerPort))
            return fail(QStringLiteral("--push-broker must be a port from 0 to 65535"));
        broker = preparePushBroker(dataDir, *tls, brokerPort, &error);
        if (!broker)
            return fail(error);
        publisher = std::make_unique<PushPublisher>(*broker, tls->caCertificate);
        service.setPushPublisher(publisher.get());
    }
    // The ready record holds the gateway URL, the version-service URL and the CA certificate, plus
    // push and pushConfig when a broker runs.
    QJsonObject ready{{QStringLiteral("gateway"),
                       QStringLiteral("https://127.0.0.1:%1").arg(server.gatewayPort())},
                      {QStringLiteral("versionService"),
                       QStringLiteral("https://127.0.0.1:%1").arg(server.versionPort())},
                      {QStringLiteral("ca"), tls->caCertificate}};
    if (broker) {
        ready.insert(QStringLiteral("push"), broker->url.toString());
        ready.insert(QStringLiteral("pushConfig"), broker->config);
    }
    // The record is written compact, as one line, and flushed, because stdout to a pipe is fully
    // buffered; a reader waiting for this line would otherwise stall.
    std::fprintf(stdout, "%s\n", QJsonDocument(ready).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return app.exec();
}
