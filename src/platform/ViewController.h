#pragma once

#include <QObject>
#include <QString>

// Opens a screen controller's class, after Q_OBJECT: the view that draws it, a file at the
// Kova module's root. The view table and viewName() read it from here; the QML type comes
// from the screen's line in its feature's list (see context/Screens.h). A screen names its
// base fully qualified (kova::platform::ViewController): the QML registration finds bases by
// the name written in the class head, and a base it cannot find hides every inherited member
// from the views and from qmllint.
#define KOVA_SCREEN(viewFile) Q_CLASSINFO("view", viewFile)

namespace kova::platform {

// Base of every screen controller. The navigator calls the hooks in the order a
// screen lives them: loaded once, then appear/disappear pairs as screens cover it.
class ViewController : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString viewName READ viewName CONSTANT)

public:
    explicit ViewController(QObject *parent = nullptr) : QObject(parent) {}

    // Its view's name, e.g. "LoginView", for logs and tests: the view its class (or the
    // nearest base) declares, without ".qml"; empty when none does.
    virtual QString viewName() const;
    // The view file `type` (or its nearest base) declares, e.g. "LoginView.qml"; empty when
    // none does.
    static QString viewFileOf(const QMetaObject *type);

    virtual void loaded() {}
    virtual void willAppear() {}
    virtual void didAppear() {}
    virtual void willDisappear() {}
    virtual void didDisappear() {}

    QString title() const { return m_title; }
    void setTitle(const QString &title);

    void markLoaded();

    // Between appearing and disappearing: the screen on top of the stack a person sees.
    // The navigator sets it; a screen that has left is never shown again.
    bool isShown() const { return m_shown; }
    void setShown(bool shown);

    // Whether a view draws this controller now (the app's views say so).
    Q_INVOKABLE void setHasView(bool hasView) { m_hasView = hasView; }
    bool hasView() const { return m_hasView; }

signals:
    void titleChanged();
    void shownChanged();

private:
    QString m_title;
    bool m_loaded = false;
    bool m_shown = false;
    bool m_hasView = false;
};

} // namespace kova::platform
