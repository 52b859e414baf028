#pragma once

#include <QObject>
#include <QStringList>

namespace kova::platform {
class SettingsStore;
}

namespace kova::context {

// How this device draws the app: light, dark or as the desktop is, and how large its
// text is. Kept in the device's settings, not per user: whoever logs in reads the same
// screen. The platform reports the desktop's scheme through setSystemDark().
class Appearance : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    Q_PROPERTY(double textScale READ textScale NOTIFY changed)

public:
    enum class Theme { System, Light, Dark };
    Q_ENUM(Theme)
    enum class TextSize { Standard, Large, Largest };
    Q_ENUM(TextSize)

    explicit Appearance(platform::SettingsStore &settings, QObject *parent = nullptr);

    Theme theme() const { return m_theme; }
    void setTheme(Theme theme);
    TextSize textSize() const { return m_textSize; }
    void setTextSize(TextSize size);

    // What the desktop asks for; false where it says nothing.
    bool systemDark() const { return m_systemDark; }
    void setSystemDark(bool dark);

    bool dark() const;
    double textScale() const;

    // The choices as the menu names them, in the enums' order.
    static QStringList themeNames();
    static QStringList textSizeNames();
    QString themeName() const { return themeNames().at(int(m_theme)); }
    QString textSizeName() const { return textSizeNames().at(int(m_textSize)); }

signals:
    void changed();

private:
    platform::SettingsStore &m_settings;
    Theme m_theme = Theme::System;
    TextSize m_textSize = TextSize::Standard;
    bool m_systemDark = false;
};

} // namespace kova::context
