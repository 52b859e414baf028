/*
 * Implements the recording fakes and the TestApp fixture. The fakes keep what the app asked of
 * them and let a test answer later by firing the stored callbacks, as the platform would.
 * ScriptedTransport and FakePhotoEncoder deliver their answers on a later turn of the event loop,
 * so tests call drainEvents before checking the effects.
 */
#include "TestPlatform.h"

#include "root/AppRoutes.h"

#include <QPointer>

#include <QUrlQuery>

#include <QCoreApplication>
#include <QJsonDocument>
#include <QTimer>

namespace kova::test {

std::optional<QString> MemorySecureStore::value(const QString &service) const
{
    const QString v = entries.value(service);
    // An empty stored value reads as absent, which matches setValue removing the entry on empty.
    return v.isEmpty() ? std::nullopt : std::optional<QString>(v);
}

void MemorySecureStore::setValue(const QString &service, const std::optional<QString> &value)
{
    // Counts every call, including removals.
    ++writes;
    if (value && !value->isEmpty())
        entries.insert(service, *value);
    else
        entries.remove(service);
}

bool RecordingAlerts::tap(const QString &buttonTitle, const QString &fieldText)
{
    // The oldest alert is the one on screen: the app shows them in the order they came.
    if (shown.isEmpty())
        return false;
    // The alert is copied before it is removed, so the button actions stay valid while they run. A
    // tapped button with no action still dismisses the alert.
    const platform::Alert alert = shown.first();
    for (const auto &b : alert.buttons)
        if (b.title == buttonTitle) {
            shown.removeFirst();
            if (b.action)
                b.action(fieldText);
            return true;
        }
    return false;
}

QStringList RecordingAlerts::buttonTitles(int index) const
{
    QStringList out;
    if (shown.isEmpty())
        return out;
    // Any negative index means the oldest alert.
    const auto &alert = index < 0 ? shown.first() : shown.at(index);
    for (const auto &b : alert.buttons)
        out << b.title;
    return out;
}

bool RecordingPickers::pick(int row)
{
    if (wheels.isEmpty())
        return false;
    // The newest picker is taken first and removed before its callback runs, so a picker the
    // callback shows becomes the newest.
    const platform::WheelPicker picker = wheels.takeLast();
    if (picker.done)
        picker.done(row);
    return true;
}

bool RecordingPickers::cancelWheel()
{
    if (wheels.isEmpty())
        return false;
    const platform::WheelPicker picker = wheels.takeLast();
    if (picker.cancel)
        picker.cancel();
    return true;
}

bool RecordingPickers::pickDate(const QDate &date)
{
    if (dates.isEmpty())
        return false;
    const platform::DatePicker picker = dates.takeLast();
    if (picker.done)
        picker.done(date);
    return true;
}

QString ScriptedTransport::Sent::apiName() const
{
    return QJsonDocument::fromJson(request.body)
        .object()
        .value(QLatin1String("ApiName"))
        .toString();
}

QList<QPair<QString, QString>> ScriptedTransport::Sent::formFields() const
{
    return QUrlQuery(QString::fromUtf8(request.body)).queryItems(QUrl::FullyDecoded);
}

QByteArray ScriptedTransport::Sent::rawBody() const
{
    // A body that is not JSON, or a Body that is not a string, yields an empty array.
    return QJsonDocument::fromJson(request.body)
        .object()
        .value(QLatin1String("Body"))
        .toString()
        .toUtf8();
}

QJsonObject ScriptedTransport::Sent::body() const
{
    return QJsonDocument::fromJson(rawBody()).object();
}

void ScriptedTransport::post(const platform::HttpRequest &request, Completion done)
{
    // The request is recorded before autoReply runs, so the automatic answer targets exactly this
    // entry at the back.
    sent.push_back({request, std::move(done), false});
    if (autoReply)
        if (auto answer = autoReply(sent.back()))
            reply(*answer, int(sent.size()) - 1);
}

void ScriptedTransport::reply(const platform::HttpExchange &exchange, int index)
{
    // With index -1, the oldest pending request is chosen. If every request is answered, index
    // stays negative and nothing happens.
    if (index < 0)
        for (size_t i = 0; i < sent.size(); ++i)
            if (!sent[i].answered) {
                index = int(i);
                break;
            }
    // A second reply to the same request is ignored, so each completion runs at most once.
    if (index < 0 || index >= int(sent.size()) || sent[size_t(index)].answered)
        return;
    Sent &s = sent[size_t(index)];
    s.answered = true;
    Completion done = s.done;
    // The answer is delivered on the next event-loop turn, so even an autoReply answer given
    // inside post reaches the app asynchronously.
    QTimer::singleShot(0, [done, exchange] {
        if (done)
            done(exchange);
    });
}

void ScriptedTransport::replyJson(const QJsonObject &object, int index)
{
    reply(json(object), index);
}

int ScriptedTransport::unanswered() const
{
    int n = 0;
    for (const auto &s : sent)
        n += s.answered ? 0 : 1;
    return n;
}

platform::HttpExchange ScriptedTransport::json(const QJsonObject &object, int status)
{
    return raw(QJsonDocument(object).toJson(QJsonDocument::Compact), status);
}

platform::HttpExchange ScriptedTransport::raw(const QByteArray &body, int status)
{
    platform::HttpExchange ex;
    ex.httpStatus = status;
    ex.body = body;
    ex.contentType = "application/json; charset=utf-8";
    return ex;
}

platform::HttpExchange ScriptedTransport::failure(const QString &why)
{
    platform::HttpExchange ex;
    ex.transportError = true;
    ex.errorText = why;
    return ex;
}

bool FakePhotoSource::answer(const Result &result)
{
    // pending is cleared before calling, so done may open a new picker, and a second answer with
    // nothing open returns false.
    Done done = std::exchange(pending, {});
    if (!done)
        return false;
    done(result);
    return true;
}

void FakePhotoEncoder::encode(const QString &filePath, int width, int quality,
                              const QObject *receiver, Done done)
{
    calls.append({filePath, width, quality});
    platform::EncodedPhoto photo;
    if (error.isEmpty())
        photo.base64 = "B64(" + filePath.toUtf8() + ")";
    else
        photo.error = error;
    // The guard drops the answer if the receiver is destroyed before the queued call runs.
    QPointer<const QObject> guard(receiver);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [guard, done = std::move(done), photo] {
            if (guard)
                done(photo);
        },
        Qt::QueuedConnection);
}

TestApp::TestApp(const QString &dataFolder)
{
    context = std::make_unique<context::AppContext>(
        context::Platform{navigator, alerts, progress, clock, transport, urls, secureStore,
                          settings, build, pickers, resources, &photos, &photoEncoder, &push,
                          dataFolder},
        gateway::GatewayConfig{QUrl(QStringLiteral("https://gw.test")),
                               QUrl(QStringLiteral("https://ver.test"))},
        root::makeRoutes);
}

TestApp::~TestApp()
{
    // Controllers go before the context they point into.
    navigator.setRoot(nullptr);
    drainEvents();
}

void drainEvents()
{
    // Several rounds let completions that queue further completions, and the deletions those
    // schedule, also run.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace kova::test
