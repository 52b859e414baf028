/*
 * Serves two HttpServer instances on the loopback address, built from one TLS configuration and
 * sharing one body-memory budget. The gateway port routes control endpoints under /dev/, photos, a
 * download page, a JSON envelope endpoint and two form endpoints; the other port answers only the
 * version check. Each operation request first passes arrive, which counts it and picks the active
 * fault, then playBefore, which may answer in place of the operation. Otherwise the operation runs
 * and answer sends the reply, applying the Delay and CloseAfterRead faults. The /dev endpoints
 * read and change the fault, counters and version answer that these steps share.
 */
#include "GatewayServer.h"

#include "GatewayService.h"
#include "PushBroker.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTimer>
#include <QUrlQuery>

namespace kova::gw {

namespace {

const QByteArray jsonType = "application/json; charset=utf-8";

QByteArray toBytes(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QJsonObject failure(const QString &returnCode, const QString &message)
{
    return {{QStringLiteral("returnCode"), returnCode}, {QStringLiteral("returnMsg"), message}};
}

// Refusals before any operation: an unreadable request, or the server too busy.
QString httpFailureCode(int status)
{
    // Example: 503 maps to code::internal; 400, 413 or any other status maps to code::badRequest.
    return status == 503 ? code::internal : code::badRequest;
}

// Form fields, decoded as an HTML form posts them ('+' is a space).
QJsonObject formFields(const QByteArray &body)
{
    QByteArray text = body;
    // The '+' is turned into a space before QUrlQuery decodes percent escapes, so an encoded plus
    // survives: 'name=a+b%2Bc' gives "a b+c". A repeated key keeps its last value.
    text.replace('+', ' ');
    QJsonObject fields;
    const QUrlQuery query(QString::fromUtf8(text));
    for (const auto &[key, value] : query.queryItems(QUrl::FullyDecoded))
        fields.insert(key, value);
    return fields;
}

const char errorPage[] = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>\n"
                         "<body><h1>502 Bad Gateway</h1><p>The upstream SAP system did not "
                         "answer.</p></body></html>\n";

} // namespace

std::optional<Fault::Mode> Fault::modeFromName(const QString &name)
{
    // Names must match exactly, case included; any other name gives nullopt, which the /dev/fault
    // endpoint rejects.
    static const QHash<QString, Mode> modes = {
        {QStringLiteral("none"), Mode::None},
        {QStringLiteral("delay"), Mode::Delay},
        {QStringLiteral("stall"), Mode::Stall},
        {QStringLiteral("drop"), Mode::Drop},
        {QStringLiteral("html"), Mode::Html},
        {QStringLiteral("http500"), Mode::Http500},
        {QStringLiteral("closeAfterRead"), Mode::CloseAfterRead}};
    const auto it = modes.constFind(name);
    if (it == modes.constEnd())
        return std::nullopt;
    return *it;
}

QString Fault::modeName(Mode mode)
{
    switch (mode) {
    case Mode::None:
        return QStringLiteral("none");
    case Mode::Delay:
        return QStringLiteral("delay");
    case Mode::Stall:
        return QStringLiteral("stall");
    case Mode::Drop:
        return QStringLiteral("drop");
    case Mode::Html:
        return QStringLiteral("html");
    case Mode::Http500:
        return QStringLiteral("http500");
    case Mode::CloseAfterRead:
        return QStringLiteral("closeAfterRead");
    }
    return {};
}

QJsonObject Fault::toJson() const
{
    return {{QStringLiteral("mode"), modeName(mode)},
            {QStringLiteral("ms"), ms},
            {QStringLiteral("api"), api},
            {QStringLiteral("times"), times}};
}

GatewayServer::GatewayServer(GatewayService *service, const QSslConfiguration &ssl,
                             const HttpLimits &limits, qint64 bodyMemory, QObject *parent)
    : QObject(parent), m_service(service), m_budget(bodyMemory),
      m_gateway(new HttpServer(
          ssl, [this](const HttpRequest &r, HttpExchange e) { handleGateway(r, e); },
          [](int status, const QByteArray &why) {
              // Requests refused by the HTTP layer still get a JSON body. The gateway port keys
              // the message as returnMsg, while the version port's lambda below keys it as
              // returnMessage, matching each port's normal replies.
              return toBytes(failure(httpFailureCode(status), QString::fromUtf8(why)));
          },
          &m_budget, this)),
      m_version(new HttpServer(
          ssl, [this](const HttpRequest &r, HttpExchange e) { handleVersion(r, e); },
          [](int status, const QByteArray &why) {
              return toBytes({{QStringLiteral("returnCode"), httpFailureCode(status)},
                              {QStringLiteral("returnMessage"), QString::fromUtf8(why)}});
          },
          &m_budget, this))
{
    m_gateway->setLimits(limits);
    m_version->setLimits(limits);
}

bool GatewayServer::listen(quint16 gatewayPort, quint16 versionPort, QString *error)
{
    // Both ports bind only to the loopback address. When the version port fails, the gateway port
    // stays bound.
    if (!m_gateway->listen(QHostAddress::LocalHost, gatewayPort)) {
        *error =
            QStringLiteral("gateway port %1: %2").arg(gatewayPort).arg(m_gateway->errorString());
        return false;
    }
    if (!m_version->listen(QHostAddress::LocalHost, versionPort)) {
        *error =
            QStringLiteral("version port %1: %2").arg(versionPort).arg(m_version->errorString());
        return false;
    }
    return true;
}

void GatewayServer::handleGateway(const HttpRequest &request, HttpExchange exchange)
{
    // /dev/ paths are matched before the POST-only rule, so they accept any method. They are not
    // counted and no fault applies to them.
    if (request.path.startsWith("/dev/"))
        return handleDev(request, exchange);
    if (request.path.startsWith("/photos/") && request.method == "GET")
        return handlePhoto(request, exchange);
    if (request.path == "/download" && request.method == "GET")
        return exchange.respond(
            200, "text/html; charset=utf-8",
            QStringLiteral("<!DOCTYPE html><html><head><meta charset=\"utf-8\">"
                           "<title>科瓦行動下單</title></head><body><h1>科瓦行動下單"
                           "</h1><p>請向資訊部索取最新版本。</p></body></html>\n")
                .toUtf8());
    // Every remaining path needs POST, so a GET to an API path gets 405 before any 404.
    if (request.method != "POST")
        return exchange.respond(405, jsonType,
                                toBytes(failure(code::badRequest, QStringLiteral("只接受 POST"))));
    if (request.path == "/kovagateway/api/kovaGWService")
        return handleEnvelope(request, exchange);
    if (request.path == "/kovagw/kovaapi.asmx/pushRegistration")
        return handleForm(QStringLiteral("pushRegistration"), request, exchange);
    if (request.path == "/kovagw/kovaapi.asmx/userPushHistory")
        return handleForm(QStringLiteral("userPushHistory"), request, exchange);
    exchange.respond(
        404, jsonType,
        toBytes(failure(code::badRequest,
                        QStringLiteral("找不到路徑: %1").arg(QString::fromUtf8(request.path)))));
}

void GatewayServer::handleEnvelope(const HttpRequest &request, HttpExchange exchange)
{
    QJsonParseError parseError;
    const QJsonDocument envelope = QJsonDocument::fromJson(request.body, &parseError);
    const QJsonValue apiName = envelope.object().value(QStringLiteral("ApiName"));
    // The fault is chosen before the envelope is checked, so malformed requests are counted too
    // (under "(none)" when ApiName is missing) and can be faulted.
    const std::optional<Fault> fault = arrive(apiName.isString() ? apiName.toString() : QString());
    if (playBefore(fault, exchange))
        return;

    QJsonObject reply;
    if (parseError.error != QJsonParseError::NoError || !envelope.isObject()) {
        reply = failure(code::badRequest, QStringLiteral("請求不是有效的 JSON 物件"));
    } else if (!apiName.isString() || apiName.toString().isEmpty()) {
        reply = failure(code::badParameter, QStringLiteral("缺少參數: ApiName"));
    } else if (!m_service->hasOperation(apiName.toString())) {
        reply =
            failure(code::unknownApi, QStringLiteral("未知的 ApiName: %1").arg(apiName.toString()));
    } else {
        // Body must be a JSON string holding the text of a JSON object. A missing or blank Body
        // stands for an empty parameter object; an object or number in its place is refused.
        const QJsonValue body = envelope.object().value(QStringLiteral("Body"));
        if (!body.isUndefined() && !body.isString()) {
            reply = failure(code::badRequest, QStringLiteral("Body 必須是 JSON 文字"));
        } else {
            const bool empty = body.toString().trimmed().isEmpty();
            const QJsonDocument params =
                empty ? QJsonDocument(QJsonObject())
                      : QJsonDocument::fromJson(body.toString().toUtf8(), &parseError);
            if (!empty && (parseError.error != QJsonParseError::NoError || !params.isObject())) {
                reply = failure(code::badRequest, QStringLiteral("Body 不是有效的 JSON 物件"));
            } else if (apiName.toString() == QLatin1String("login")) {
                // login bypasses authorize and answers through a callback, so the reply and any
                // Delay or CloseAfterRead fault are applied whenever the service calls back.
                return m_service->login(params.object(), request.peer,
                                        [this, exchange, fault](const QJsonObject &answered) {
                                            answer(exchange, answered, fault);
                                        });
            } else if (auto refusal = m_service->authorize(
                           apiName.toString(), request.header("authorization"), params.object())) {
                reply = *refusal;
            } else if (auto kept = m_service->keptReply(apiName.toString(), params.object())) {
                return answer(exchange, *kept, fault);
            } else {
                reply = m_service->call(apiName.toString(), params.object());
            }
        }
    }
    answer(exchange, reply, fault);
}

void GatewayServer::handleForm(const QString &apiName, const HttpRequest &request,
                               HttpExchange exchange)
{
    // Form requests are counted and faulted under their endpoint name, just as envelope requests
    // are under ApiName.
    const std::optional<Fault> fault = arrive(apiName);
    if (playBefore(fault, exchange))
        return;
    const QJsonObject fields = formFields(request.body);
    if (auto refusal = m_service->authorize(apiName, request.header("authorization"), fields))
        return answer(exchange, *refusal, fault);
    answer(exchange,
           apiName == QLatin1String("pushRegistration") ? m_service->pushRegistration(fields)
                                                        : m_service->userPushHistory(fields),
           fault);
}

void GatewayServer::handleVersion(const HttpRequest &request, HttpExchange exchange)
{
    // A wrong path or method on this port gets 404 and is neither counted nor faulted.
    if (request.path != "/zuvozEdidGW/api/checkVersion/json" || request.method != "POST")
        return exchange.respond(
            404, jsonType,
            toBytes({{QStringLiteral("returnCode"), code::badRequest},
                     {QStringLiteral("returnMessage"), QStringLiteral("找不到路徑")}}));
    const std::optional<Fault> fault = arrive(QStringLiteral("checkVersion"));
    if (playBefore(fault, exchange))
        return;
    const QJsonDocument doc = QJsonDocument::fromJson(request.body);
    const QJsonObject body = doc.object();
    QJsonObject reply;
    const QStringList keys = {QStringLiteral("osType"), QStringLiteral("versionNo"),
                              QStringLiteral("sourceId")};
    for (const QString &key : keys) {
        // The object check runs inside the loop so that an invalid document breaks on the first
        // pass with its own message. Otherwise the first key that is not a string is reported.
        if (!doc.isObject()) {
            reply = {{QStringLiteral("returnCode"), code::badRequest},
                     {QStringLiteral("returnMessage"), QStringLiteral("請求不是有效的 JSON 物件")}};
            break;
        }
        if (!body.value(key).isString()) {
            reply = {{QStringLiteral("returnCode"), code::badParameter},
                     {QStringLiteral("returnMessage"), QStringLiteral("缺少參數: %1").arg(key)}};
            break;
        }
    }
    if (reply.isEmpty()) {
        // Any configured code other than code::ok is sent as is, with the note and URL. An empty
        // URL falls back to this gateway's /download page on its current port.
        if (m_versionAnswer.code == code::ok) {
            reply = {{QStringLiteral("returnCode"), code::ok},
                     {QStringLiteral("returnMessage"), QStringLiteral("已是最新版本")}};
        } else {
            const QString url =
                m_versionAnswer.url.isEmpty()
                    ? QStringLiteral("https://127.0.0.1:%1/download").arg(gatewayPort())
                    : m_versionAnswer.url;
            const QString note = m_versionAnswer.note.isEmpty()
                                     ? QStringLiteral("科瓦行動下單有新版本，請更新後使用。")
                                     : m_versionAnswer.note;
            reply = {{QStringLiteral("returnCode"), m_versionAnswer.code},
                     {QStringLiteral("returnMessage"), QStringLiteral("有新版本")},
                     {QStringLiteral("versions"), QJsonObject{{QStringLiteral("updateNote"), note},
                                                              {QStringLiteral("updateUrl"), url}}}};
        }
    }
    answer(exchange, reply, fault);
}

void GatewayServer::handleDev(const HttpRequest &request, HttpExchange exchange)
{
    // A body that is not a JSON object reads as an empty object, so each field below takes its
    // default.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    auto reply = [&](const QJsonObject &object, int status = 200) {
        exchange.respond(status, jsonType, toBytes(object));
    };
    if (request.path == "/dev/fault" && request.method == "POST") {
        const auto mode = Fault::modeFromName(body.value(QStringLiteral("mode")).toString());
        const int ms = body.value(QStringLiteral("ms")).toInt(0);
        const int times = body.value(QStringLiteral("times")).toInt(-1);
        // times defaults to -1, meaning until switched off; 0 or values below -1 are rejected. For
        // example, {"mode":"drop","api":"login","times":2} drops the next two login requests, then
        // the fault resets.
        if (!mode || ms < 0 || times == 0 || times < -1)
            return reply(failure(code::badParameter,
                                 QStringLiteral("mode 須為 none|delay|stall|drop|html|http500|"
                                                "closeAfterRead；ms ≥ 0；times ≥ 1")),
                         400);
        m_fault = Fault{*mode, ms, body.value(QStringLiteral("api")).toString(), times};
        return reply(okReply(QStringLiteral("OK"), {{QStringLiteral("fault"), m_fault.toJson()}}));
    }
    if (request.path == "/dev/fault" && request.method == "GET")
        return reply(okReply(QStringLiteral("OK"), {{QStringLiteral("fault"), m_fault.toJson()}}));
    if (request.path == "/dev/stats" && request.method == "GET") {
        QJsonObject apis;
        // Counts are keyed by ApiName or form name as recorded by arrive, with the total
        // alongside. Push figures appear only when the service has a publisher.
        for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
            apis.insert(it.key(), it.value());
        QJsonObject stats{{QStringLiteral("total"), m_total}, {QStringLiteral("apis"), apis}};
        if (const PushPublisher *publisher = m_service->pushPublisher())
            stats.insert(
                QStringLiteral("push"),
                QJsonObject{{QStringLiteral("connected"), publisher->isConnected()},
                            {QStringLiteral("connections"), publisher->connectionCount()}});
        return reply(okReply(QStringLiteral("OK"), stats));
    }
    if (request.path == "/dev/clock" && request.method == "POST") {
        // A missing advanceMs defaults to -1 and is rejected like a negative one.
        const qint64 ms = body.value(QStringLiteral("advanceMs")).toInteger(-1);
        if (ms < 0)
            return reply(failure(code::badParameter, QStringLiteral("advanceMs 須 ≥ 0")), 400);
        m_service->advanceClock(ms);
        return reply(okReply(QStringLiteral("OK")));
    }
    if (request.path == "/dev/stats/reset" && request.method == "POST") {
        m_counts.clear();
        m_total = 0;
        return reply(okReply(QStringLiteral("OK")));
    }
    if (request.path == "/dev/deliver" && request.method == "POST") {
        const auto qty = readNumber(body.value(QStringLiteral("qty")));
        QString message;
        if (!qty)
            return reply(failure(code::badParameter, QStringLiteral("缺少參數: qty")), 400);
        const bool ok = m_service->recordDelivery(body.value(QStringLiteral("vbeln")).toString(),
                                                  *qty, &message);
        return reply(ok ? okReply(message) : failure(code::refused, message), ok ? 200 : 400);
    }
    if (request.path == "/dev/version" && request.method == "POST") {
        const QString versionCode = body.value(QStringLiteral("code")).toString();
        // Only 00, 0022 and 0023 are accepted. An empty note or url is stored as empty and
        // replaced with the defaults when the version check answers.
        if (versionCode != code::ok && versionCode != QLatin1String("0022") &&
            versionCode != QLatin1String("0023"))
            return reply(failure(code::badParameter, QStringLiteral("code 須為 00|0022|0023")),
                         400);
        m_versionAnswer = {versionCode, body.value(QStringLiteral("note")).toString(),
                           body.value(QStringLiteral("url")).toString()};
        return reply(okReply(QStringLiteral("OK")));
    }
    if (request.path == "/dev/push" && request.method == "POST") {
        const QJsonObject result =
            m_service->sendPush(body.value(QStringLiteral("userId")).toString(),
                                body.value(QStringLiteral("title")).toString(),
                                body.value(QStringLiteral("content")).toString());
        // The service's own reply is sent as the body, with status 200 only when its returnCode is
        // code::ok.
        return reply(result, result.value(QStringLiteral("returnCode")) == code::ok ? 200 : 400);
    }
    if (request.path == "/dev/orders" && request.method == "GET")
        return reply(
            okReply(QStringLiteral("OK"), {{QStringLiteral("orders"), m_service->placedOrders()}}));
    if (request.path == "/dev/outbox" && request.method == "GET")
        return reply(
            okReply(QStringLiteral("OK"), {{QStringLiteral("mails"), m_service->outbox()}}));
    reply(failure(code::badRequest, QStringLiteral("未知的控制端點")), 404);
}

void GatewayServer::handlePhoto(const HttpRequest &request, HttpExchange exchange)
{
    static const QRegularExpression safeName(QStringLiteral("^[A-Za-z0-9_-]+\\.jpg$"));
    // sizeof counts the terminating NUL, so the minus one skips exactly the 8 characters of
    // "/photos/".
    const QString name = QString::fromUtf8(request.path.mid(int(sizeof("/photos/")) - 1));
    // The pattern admits only letters, digits, '_' and '-' before '.jpg', with no '/' or extra
    // '.', so the name cannot leave the photos folder.
    const bool safe = safeName.match(name).hasMatch();
    if (safe)
        m_service->ensureDemoPhoto(name);
    QFile file(QDir(m_service->dataDir()).filePath(QStringLiteral("photos/") + name));
    if (!safe || !file.open(QIODevice::ReadOnly))
        return exchange.respond(404, jsonType,
                                toBytes(failure(code::refused, QStringLiteral("找不到照片"))));
    exchange.respond(200, "image/jpeg", file.readAll());
}

std::optional<Fault> GatewayServer::arrive(const QString &apiName)
{
    ++m_total;
    // Every request reaching this step is counted, including ones a fault will replace.
    ++m_counts[apiName.isEmpty() ? QStringLiteral("(none)") : apiName];
    // The version service is hit only when named: a fault for "every request"
    // means the gateway's.
    const bool versionCheck = apiName == QLatin1String("checkVersion");
    // An empty api targets every gateway-port request; checkVersion is faulted only when named
    // explicitly.
    if (m_fault.mode == Fault::Mode::None || (m_fault.api.isEmpty() && versionCheck) ||
        (!m_fault.api.isEmpty() && m_fault.api != apiName))
        return std::nullopt;
    const Fault applied = m_fault;
    // The fault in force is returned before the count drops. With times 1, this request gets the
    // fault and m_fault resets to None for the next one; -1 never counts down.
    if (m_fault.times > 0 && --m_fault.times == 0)
        m_fault = Fault{};
    return applied;
}

bool GatewayServer::playBefore(const std::optional<Fault> &fault, HttpExchange &exchange)
{
    if (!fault)
        return false;
    switch (fault->mode) {
    case Fault::Mode::Stall:
        exchange.stall();
        return true;
    case Fault::Mode::Drop:
        exchange.drop();
        return true;
    case Fault::Mode::Html:
        exchange.respond(502, "text/html; charset=utf-8", errorPage);
        return true;
    case Fault::Mode::Http500:
        exchange.respond(
            500, jsonType,
            toBytes(failure(code::internal, QStringLiteral("伺服器內部錯誤，請稍候再試"))));
        return true;
    case Fault::Mode::None:
    case Fault::Mode::Delay:
    case Fault::Mode::CloseAfterRead:
        // Delay and CloseAfterRead let the operation run; answer applies them afterwards.
        return false;
    }
    return false;
}

void GatewayServer::answer(HttpExchange exchange, const QJsonObject &reply,
                           const std::optional<Fault> &fault)
{
    answer(std::move(exchange), toBytes(reply), fault);
}

void GatewayServer::answer(HttpExchange exchange, const QByteArray &body,
                           const std::optional<Fault> &fault)
{
    // The operation has already run and kept its effects, but the connection closes with no reply.
    if (fault && fault->mode == Fault::Mode::CloseAfterRead)
        return exchange.drop();
    if (fault && fault->mode == Fault::Mode::Delay) {
        // The exchange and body are copied into the timer. With this as context, the reply is not
        // sent once the server object is destroyed.
        QTimer::singleShot(fault->ms, this,
                           [exchange, body]() mutable { exchange.respond(200, jsonType, body); });
        return;
    }
    // Replies travel with status 200 even when returnCode reports a failure.
    exchange.respond(200, jsonType, body);
}

} // namespace kova::gw
