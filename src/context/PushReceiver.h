#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QObject>

namespace kova::context {

class AppContext;

// The app's side of the push service, for the whole process: asks for permission and
// registers when the tab bar loads, registers each device token with the gateway,
// and shows each notice that arrives while the app runs.
class PushReceiver : public QObject
{
    Q_OBJECT

public:
    explicit PushReceiver(AppContext &context, QObject *parent = nullptr);
    ~PushReceiver() override;

    // Each byte as two upper-case hexadecimal digits, in order ("%02X").
    static QString tokenText(const QByteArray &token);

    // Permission for alerts, badges and sounds, and registration for notices.
    void start();

    void deviceTokenArrived(const QByteArray &token);
    void noticeArrived(const QJsonObject &payload);

signals:
    // A notice came: the screens that list notices fetch them again.
    void noticeReceived();

private:
    AppContext &m_context;
};

} // namespace kova::context
