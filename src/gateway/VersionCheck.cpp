/*
 * Asks the version service whether a newer build exists and announces a known update as an alert.
 * run() posts the check at most once per throttleSeconds, then shows an alert from the state held
 * so far; handleReply turns an announcing reply into state, note and URL and calls run() again so
 * the alert shows at once. Successful and failed replies leave the earlier state as it is.
 */
#include "VersionCheck.h"

#include "GatewayClient.h"
#include "ReplyInterpreter.h"
#include "platform/Alerts.h"
#include "platform/BuildInfo.h"
#include "platform/Clock.h"
#include "platform/UrlOpener.h"

#include "platform/Localized.h"
#include <QJsonObject>

namespace kova::gateway {

namespace {
constexpr double throttleSeconds = 1800.0;
constexpr char checkPath[] = "/zuvozEdidGW/api/checkVersion/json";

} // namespace

QString versionString(const platform::BuildInfo &build)
{
    QString s = QStringLiteral("UAT ");
    if (const auto v = build.shortVersion())
        s += *v;
    if (const auto b = build.buildNumber())
        s += QLatin1Char('(') + *b + QLatin1Char(')');
    return s;
}

VersionCheck::VersionCheck(GatewayClient &client, platform::Clock &clock, platform::Alerts &alerts,
                           platform::UrlOpener &urls, const platform::BuildInfo &build,
                           QObject *parent)
    : QObject(parent), m_client(client), m_clock(clock), m_alerts(alerts), m_urls(urls),
      m_build(build)
{
}

void VersionCheck::run()
{
    const double now = m_clock.secondsSinceEpoch();
    // m_lastCheck starts at 0, so the first run always posts; after that a post needs more than
    // 1800 seconds since the last one, so a run exactly 1800 seconds later does not post.
    if (now - m_lastCheck > throttleSeconds) {
        m_lastCheck = now;
        const QJsonObject body{
            {QStringLiteral("osType"), QStringLiteral("0")},
            {QStringLiteral("versionNo"), versionString(m_build).remove(QStringLiteral("UAT "))},
            {QStringLiteral("sourceId"), QStringLiteral("IBOG_PLV")},
        };
        m_client.postJson(m_client.config().versionHost.resolved(QUrl(QLatin1String(checkPath))),
                          body, this,
                          [this](const platform::HttpExchange &ex) { handleReply(ex); });
    }

    if (m_state == NoUpdate) {
        m_alertShown = false;
        return;
    }
    // An optional update is shown once until handleReply clears m_alertShown; a forced one falls
    // through and shows on every run.
    if (m_state == OptionalUpdate && m_alertShown)
        return;

    // A forced update gets no cancel button, only the update button.
    platform::Alert alert{localized("有新版本"), m_note, {}, {}};
    if (m_state == OptionalUpdate)
        alert.buttons.append({localized("取消"), platform::AlertButton::Style::Cancel, {}});
    const QUrl url = m_url;
    alert.buttons.append({localized("立刻更新"), platform::AlertButton::Style::Default,
                          [this, url](const QString &) { m_urls.open(url); }});
    m_alerts.show(alert);
    m_alertShown = true;
}

ApiStatus VersionCheck::statusOf(const platform::HttpExchange &ex)
{
    const QString failure = QString::fromUtf16(codes::clientFailure);
    if (ex.transportError)
        return {false, failure, localized("無法連結伺服器"), std::nullopt};
    if (ex.body.isEmpty())
        return {false, failure, localized("無回應伺服器"), std::nullopt};
    const std::optional<QJsonValue> json = parseJson(ex.body);
    if (!json)
        return {false, failure, localized("解析回傳錯誤"), std::nullopt};
    const QJsonObject reply = json->toObject();
    const QJsonValue code = reply.value(QLatin1String("returnCode"));
    // The reply succeeds only when returnCode is exactly the string "00". A top-level value that
    // is not an object reads as an empty object, so it fails with an empty code and
    // unknownErrorText.
    if (code.isString() && code.toString() == QLatin1String("00"))
        return {true, code.toString(), reply.value(QLatin1String("returnMessage")).toString(),
                json};
    const QJsonValue message = reply.value(QLatin1String("returnMessage"));
    return {false, code.toString(), message.isString() ? message.toString() : unknownErrorText(),
            json};
}

void VersionCheck::handleReply(const platform::HttpExchange &exchange)
{
    const ApiStatus status = statusOf(exchange);
    if (status.isSuccess || !status.returnJson)
        return;
    // Only the codes 0023 (forced) and 0022 (optional) change the state; any other failure code is
    // ignored.
    if (status.returnCode == QLatin1String("0023"))
        m_state = ForcedUpdate;
    else if (status.returnCode == QLatin1String("0022"))
        m_state = OptionalUpdate;
    else
        return;
    const QJsonObject versions = status.object().value(QLatin1String("versions")).toObject();
    m_note = versions.value(QLatin1String("updateNote")).toString();
    // An update URL that is not a valid http or https URL with a host leaves the previous m_url in
    // place, while the note is still replaced.
    const QUrl url(versions.value(QLatin1String("updateUrl")).toString(), QUrl::StrictMode);
    // Only a web page: the button must not be able to start anything else.
    const bool web =
        url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (url.isValid() && web && !url.host().isEmpty())
        m_url = url;
    m_alertShown = false;
    // m_lastCheck was set when this check was sent, so this run posts again only if more than
    // throttleSeconds have passed since then; otherwise it just shows the alert.
    run();
}

} // namespace kova::gateway
