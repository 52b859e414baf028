#pragma once

#include "platform/Progress.h"
#include "platform/UrlOpener.h"

#include <QObject>

namespace kova::app {

class ProgressHost : public QObject, public platform::Progress
{
    Q_OBJECT
    Q_PROPERTY(bool shown READ isShown NOTIFY shownChanged)

public:
    using QObject::QObject;
    void show() override { set(true); }
    void dismiss() override { set(false); }
    bool isShown() const override { return m_shown; }

signals:
    void shownChanged();

private:
    void set(bool shown)
    {
        if (m_shown != shown) {
            m_shown = shown;
            emit shownChanged();
        }
    }
    bool m_shown = false;
};

class DesktopUrlOpener final : public platform::UrlOpener
{
public:
    void open(const QUrl &url) override;
};

} // namespace kova::app
