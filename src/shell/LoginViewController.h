/*
 * Declares the login screen controller. userName and password are two-way QML properties, each
 * with its own change signal. busy is read-only from QML and changes only through the private
 * setBusy. All three setters return early when the value is unchanged, so their signals fire only
 * on real changes.
 */
#pragma once

#include "platform/ViewController.h"

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// Turns a user name and password into a logged-in user and opens the tab bar.
class LoginViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("LoginView.qml")
    Q_PROPERTY(QString userName READ userName WRITE setUserName NOTIFY userNameChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)

public:
    explicit LoginViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    QString userName() const { return m_userName; }
    void setUserName(const QString &text);
    QString password() const { return m_password; }
    void setPassword(const QString &text);
    bool busy() const { return m_busy; }

    Q_INVOKABLE void loginAction();

signals:
    void userNameChanged();
    void passwordChanged();
    void busyChanged();

private:
    void setBusy(bool busy);

    context::AppContext &m_context;
    QString m_userName;
    QString m_password;
    bool m_busy = false;
};

} // namespace kova::shell
