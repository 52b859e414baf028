/*
 * Reads the device's theme and text size from the settings when constructed, and writes each new
 * choice back as a word. A setter does nothing unless the value really changes; when it does, it
 * stores the word and emits changed(). The platform reports the desktop's scheme through
 * setSystemDark(). dark() and textScale() are worked out on each call from the current state.
 */
#include "Appearance.h"

#include "platform/Localized.h"
#include "platform/SettingsStore.h"

#include <array>

namespace kova::context {

namespace {
const QString themeKey = QStringLiteral("appearance/theme");
const QString textSizeKey = QStringLiteral("appearance/textSize");
// Kept by these words, not by position, so that a later reordering of the menu
// reads old settings right.
const std::array<QString, 3> themeWords{QStringLiteral("system"), QStringLiteral("light"),
                                        QStringLiteral("dark")};
const std::array<QString, 3> textSizeWords{QStringLiteral("standard"), QStringLiteral("large"),
                                           QStringLiteral("largest")};
// These are in TextSize order, because textScale() indexes them by the enum's value: Large is
// index 1, which gives 1.15.
constexpr std::array<double, 3> textScales{1.0, 1.15, 1.3};

// The index of the stored word; a missing or unknown one (another version's) is the
// default, the first.
template <size_t N>
int indexOf(const std::array<QString, N> &words, const std::optional<QString> &v)
{
    // An absent value ends the loop at once and gives 0. A stored "dark" gives 2, which is
    // Theme::Dark.
    for (size_t i = 0; v && i < N; ++i)
        if (words[i] == *v)
            return int(i);
    return 0;
}
} // namespace

Appearance::Appearance(platform::SettingsStore &settings, QObject *parent)
    : QObject(parent), m_settings(settings),
      m_theme(Theme(indexOf(themeWords, settings.value(themeKey)))),
      m_textSize(TextSize(indexOf(textSizeWords, settings.value(textSizeKey))))
{
}

void Appearance::setTheme(Theme theme)
{
    if (theme == m_theme)
        return;
    m_theme = theme;
    // The word is stored, not the enum's number, so indexOf() reads it back correctly at the next
    // start.
    m_settings.setValue(themeKey, themeWords.at(size_t(theme)));
    emit changed();
}

void Appearance::setTextSize(TextSize size)
{
    if (size == m_textSize)
        return;
    m_textSize = size;
    m_settings.setValue(textSizeKey, textSizeWords.at(size_t(size)));
    emit changed();
}

void Appearance::setSystemDark(bool dark)
{
    if (dark == m_systemDark)
        return;
    m_systemDark = dark;
    // Under Light or Dark the desktop's scheme does not change dark(), so no signal is sent. The
    // value is still kept in case of a later switch to System.
    if (m_theme == Theme::System)
        emit changed();
}

bool Appearance::dark() const
{
    // Example: with Theme::System and a dark desktop this returns true; with Theme::Light it
    // returns false whatever the desktop says.
    return m_theme == Theme::Dark || (m_theme == Theme::System && m_systemDark);
}

double Appearance::textScale() const
{
    return textScales.at(size_t(m_textSize));
}

QStringList Appearance::themeNames()
{
    return {localized("跟隨系統"), localized("淺色"), localized("深色")};
}

QStringList Appearance::textSizeNames()
{
    return {localized("標準"), localized("大"), localized("特大")};
}

} // namespace kova::context
