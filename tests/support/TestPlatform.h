#pragma once

// Recording fakes of the platform services, and a fixture that wires them into a
// fresh application context for each test.

#include "context/AppContext.h"
#include "platform/Alerts.h"
#include "platform/BuildInfo.h"
#include "platform/Clock.h"
#include "platform/HttpTransport.h"
#include "platform/PhotoEncoder.h"
#include "platform/PhotoSource.h"
#include "platform/Pickers.h"
#include "platform/Progress.h"
#include "platform/PushService.h"
#include "platform/ResourceFiles.h"
#include "platform/SecureStore.h"
#include "platform/SettingsStore.h"
#include "platform/StackNavigator.h"
#include "platform/UrlOpener.h"

#include <QHash>
#include <QJsonObject>
#include <QList>

#include <deque>
#include <memory>

namespace kova::test {

class FakeClock final : public platform::Clock
{
public:
    QDateTime now() const override { return m_now; }
    void set(const QDateTime &t) { m_now = t; }
    void advance(double seconds) { m_now = m_now.addMSecs(qint64(seconds * 1000)); }

private:
    QDateTime m_now = QDateTime(QDate(2026, 12, 12), QTime(10, 0));
};

class MemorySecureStore final : public platform::SecureStore
{
public:
    std::optional<QString> value(const QString &service) const override;
    void setValue(const QString &service, const std::optional<QString> &value) override;
    QString describe() const override { return QStringLiteral("memory"); }
    QHash<QString, QString> entries;
    int writes = 0;
};

class MemorySettings final : public platform::SettingsStore
{
public:
    std::optional<QString> value(const QString &key) const override
    {
        return values.contains(key) ? std::optional<QString>(values.value(key)) : std::nullopt;
    }
    void setValue(const QString &key, const QString &value) override { values.insert(key, value); }
    QHash<QString, QString> values;
};

class RecordingAlerts final : public platform::Alerts
{
public:
    void show(const platform::Alert &alert) override { shown.append(alert); }
    void showActionSheet(const QString &title, const QList<platform::AlertButton> &rows) override
    {
        shown.append({title, QString(), rows, std::nullopt});
    }
    // Taps a button of the alert on screen (the oldest unanswered one) by its title;
    // false when there is none.
    bool tap(const QString &buttonTitle, const QString &fieldText = QString());
    QStringList buttonTitles(int index = -1) const;
    QList<platform::Alert> shown;
};

// Keeps every picker shown; a test picks a row or cancels the newest one.
class RecordingPickers final : public platform::Pickers
{
public:
    void showWheel(const platform::WheelPicker &picker) override { wheels.append(picker); }
    void showDate(const platform::DatePicker &picker) override { dates.append(picker); }
    // Picks `row` of the newest wheel and forgets it; false when there is none.
    bool pick(int row);
    bool cancelWheel();
    bool pickDate(const QDate &date);
    QList<platform::WheelPicker> wheels;
    QList<platform::DatePicker> dates;
};

class FakeProgress final : public platform::Progress
{
public:
    void show(const QString &message, Back back) override
    {
        ++shows, m_shown = true;
        lastMessage = message;
        lastBack = back;
    }
    void dismiss() override { ++dismissals, m_shown = false; }
    bool isShown() const override { return m_shown; }
    int shows = 0;
    int dismissals = 0;
    QString lastMessage;
    Back lastBack = Back::Blocked;

private:
    bool m_shown = false;
};

class RecordingUrlOpener final : public platform::UrlOpener
{
public:
    bool open(const QUrl &url) override
    {
        opened.append(url);
        return handled;
    }
    QList<QUrl> opened;
    // Whether the device has a program for the addresses opened.
    bool handled = true;
};

// Keeps what the app asked of the push service; a test hands over a token or a
// notice through `handlers`, as the device would.
class FakePushService final : public platform::PushService
{
public:
    void setHandlers(Handlers h) override { handlers = std::move(h); }
    void requestAuthorization(int options, std::function<void(bool)> done) override
    {
        requestedOptions = options;
        if (done)
            done(true);
    }
    void registerForRemoteNotifications() override { ++registrations; }
    void vibrate() override { feedback << QStringLiteral("vibrate"); }
    void playSystemSound() override { feedback << QStringLiteral("sound"); }
    Handlers handlers;
    int requestedOptions = 0;
    int registrations = 0;
    QStringList feedback;
};

// Documents by "name.type"; a missing key is a missing document.
class MemoryResourceFiles final : public platform::ResourceFiles
{
public:
    std::optional<QByteArray> read(const QString &name, const QString &type) const override
    {
        const QString key = name + QLatin1Char('.') + type;
        return files.contains(key) ? std::optional<QByteArray>(files.value(key)) : std::nullopt;
    }
    QHash<QString, QByteArray> files;
};

class FixedBuildInfo final : public platform::BuildInfo
{
public:
    std::optional<QString> shortVersion() const override { return version; }
    std::optional<QString> buildNumber() const override { return build; }
    std::optional<QString> version = QStringLiteral("1.2.0");
    std::optional<QString> build = QStringLiteral("7");
};

// Records every request with its exact bytes; answers stay pending until the test
// replies, or come at once from `autoReply` when it is set.
class ScriptedTransport final : public platform::HttpTransport
{
public:
    struct Sent
    {
        platform::HttpRequest request;
        Completion done;
        bool answered = false;
        QString apiName() const;    // "ApiName" of a gateway envelope
        QJsonObject body() const;   // its "Body" parsed
        QByteArray rawBody() const; // its "Body" text
        // The fields of a form post, decoded, in the order sent.
        QList<QPair<QString, QString>> formFields() const;
    };

    void post(const platform::HttpRequest &request, Completion done) override;

    // Answers request `index` (default: the oldest unanswered) on the next turn of
    // the event loop, as the real transport does.
    void reply(const platform::HttpExchange &exchange, int index = -1);
    void replyJson(const QJsonObject &json, int index = -1);
    int unanswered() const;

    static platform::HttpExchange json(const QJsonObject &object, int status = 200);
    static platform::HttpExchange raw(const QByteArray &body, int status = 200);
    static platform::HttpExchange failure(const QString &why = QStringLiteral("refused"));

    std::function<std::optional<platform::HttpExchange>(const Sent &)> autoReply;
    std::deque<Sent> sent;
};

// Photos for the board: a choice the test makes, and an encoder that answers with
// "B64(<file>)" on the next turn of the event loop (or with `error`).
class FakePhotoSource final : public platform::PhotoSource
{
public:
    bool hasCamera() const override { return camera; }
    void choose(Origin origin, Done done) override
    {
        origins.append(origin);
        pending = std::move(done);
    }
    // Answers the open picker; false when none is open.
    bool answer(const Result &result);
    bool camera = false;
    QList<Origin> origins;
    Done pending;
};

class FakePhotoEncoder final : public platform::PhotoEncoder
{
public:
    void encode(const QString &filePath, int width, int quality, const QObject *receiver,
                Done done) override;
    struct Call
    {
        QString filePath;
        int width = 0;
        int quality = 0;
    };
    QList<Call> calls;
    QString error;
};

// What a screen stands on in a test: the bottom of the root stack, which the login
// flow presents the tab bar over.
class RootScreen final : public platform::ViewController
{
public:
    QString viewName() const override { return QStringLiteral("LoginView"); }
};

// A fresh application context over the fakes above.
struct TestApp
{
    // `dataFolder`: where users' carts are kept; empty keeps them in memory.
    explicit TestApp(const QString &dataFolder = {});
    ~TestApp();

    platform::StackNavigator navigator;
    RecordingAlerts alerts;
    FakeProgress progress;
    FakeClock clock;
    ScriptedTransport transport;
    RecordingUrlOpener urls;
    MemorySecureStore secureStore;
    MemorySettings settings;
    FixedBuildInfo build;
    RecordingPickers pickers;
    MemoryResourceFiles resources;
    FakePhotoSource photos;
    FakePhotoEncoder photoEncoder;
    FakePushService push;
    std::unique_ptr<context::AppContext> context;
};

// Lets queued completions run.
void drainEvents();

} // namespace kova::test
