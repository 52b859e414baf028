/*
 * Runs the fourth tab's menu. rebuild fills m_menuRows and copies it into the row model, with a
 * detail text and a selectable flag for each row. It runs each time the menu appears and again
 * after a theme or text-size choice, so the details show the current values. selectRow maps a
 * tapped row to its function. That function either pushes a screen, opens the update link, or asks
 * first through an alert or a wheel picker before acting. The callbacks hold the controller
 * through a QPointer and skip any work on it once it is gone.
 */
#include "MoreViewController.h"

#include "AboutViewController.h"
#include "ChangePasswordViewController.h"
#include "ContactUsViewController.h"
#include "context/AppContext.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/Pickers.h"
#include "platform/UrlOpener.h"

#include <QPointer>

namespace kova::shell {

namespace {
// Marks the version row by its detailTitle; rebuild compares against it to find the row that gets
// the version text.
const QString versionDetail = QStringLiteral("VER");
} // namespace

MoreViewController::MoreViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
}

void MoreViewController::loaded()
{
    setTitle(localized("更多"));
}

void MoreViewController::willAppear()
{
    rebuild();
}

void MoreViewController::rebuild()
{
    // Any state other than NoUpdate counts as a known update. That makes the version row
    // selectable and adds the update prompt to its detail.
    const bool updateKnown =
        m_context.versionCheck().updateState() != gateway::VersionCheck::NoUpdate;
    using Function = MoreRow::Function;
    m_menuRows = {
        {localized("關於科瓦"), QString(), Function::about},
        {localized("聯絡我們"), QString(), Function::contactUs},
        {localized("修改密碼"), QString(), Function::changePassword},
        {localized("目前版本"), versionDetail,
         updateKnown ? std::optional(Function::updateApp) : std::nullopt},
        {localized("外觀"), QString(), Function::appearance},
        {localized("文字大小"), QString(), Function::textSize},
        {localized("登出"), QString(), Function::logout},
        {localized("清除常用資料"), QString(), Function::forgetRemembered},
    };

    QList<platform::Row<RowRole>> rows;
    for (const MoreRow &entry : std::as_const(m_menuRows)) {
        QString detail;
        // The version row shows the build's version, two spaces, and the prompt only when an
        // update is known. The appearance and text-size rows show the current choice, and every
        // other row has an empty detail.
        if (entry.detailTitle == versionDetail)
            detail = gateway::versionString(m_context.build()) + QStringLiteral("  ") +
                     (updateKnown ? localized("立刻前往更新") : QString());
        else if (entry.function == Function::appearance)
            detail = m_context.appearance().themeName();
        else if (entry.function == Function::textSize)
            detail = m_context.appearance().textSizeName();
        rows.append({{RowRole::Name, entry.name},
                     {RowRole::Detail, detail},
                     {RowRole::Selectable, entry.function.has_value()}});
    }
    m_rows.setRows(rows);
}

void MoreViewController::selectRow(int row)
{
    // Rows out of range, and the version row while no update is known, do nothing.
    if (row < 0 || row >= m_menuRows.size())
        return;
    const auto function = m_menuRows.at(row).function;
    if (!function)
        return;
    switch (*function) {
    case MoreRow::Function::about:
        about();
        break;
    case MoreRow::Function::contactUs:
        contactUs();
        break;
    case MoreRow::Function::changePassword:
        changePassword();
        break;
    case MoreRow::Function::updateApp:
        updateApp();
        break;
    case MoreRow::Function::logout:
        logout();
        break;
    case MoreRow::Function::forgetRemembered:
        forgetRemembered();
        break;
    case MoreRow::Function::appearance:
        chooseAppearance();
        break;
    case MoreRow::Function::textSize:
        chooseTextSize();
        break;
    }
}

void MoreViewController::about()
{
    // "AboutSegue"
    m_context.navigator().push(std::make_unique<AboutViewController>(m_context));
}

void MoreViewController::contactUs()
{
    // "ContactUsSegue"
    m_context.navigator().push(std::make_unique<ContactUsViewController>(m_context));
}

void MoreViewController::changePassword()
{
    // "ChangePasswordSegue"
    m_context.navigator().push(std::make_unique<ChangePasswordViewController>(m_context));
}

void MoreViewController::updateApp()
{
    const QUrl url = m_context.versionCheck().updateUrl();
    // Without a usable update link, the tap is ignored silently.
    if (!url.isValid() || url.isEmpty())
        return;
    if (!m_context.urls().open(url))
        m_context.alerts().inform(
            localized("無法開啟網頁"),
            localized("這台裝置沒有可以開啟網頁的程式，請以瀏覽器前往 %1。").arg(url.toString()));
}

void MoreViewController::forgetRemembered()
{
    QPointer<MoreViewController> self(this);
    platform::Alert alert{localized("清除常用資料"), QString(), {}, std::nullopt};
    alert.buttons.append(
        {localized("清除"), platform::AlertButton::Style::Destructive, [self](const QString &) {
             // If the menu is gone by the time the button is pressed, nothing is forgotten.
             if (self)
                 self->m_context.forgetRemembered();
         }});
    alert.buttons.append({localized("取消"), platform::AlertButton::Style::Cancel, {}});
    m_context.alerts().show(alert);
}

void MoreViewController::chooseAppearance()
{
    QPointer<MoreViewController> self(this);
    context::Appearance &appearance = m_context.appearance();
    m_context.pickers().showWheel({localized("外觀"),
                                   context::Appearance::themeNames(),
                                   int(appearance.theme()),
                                   [self, &appearance](int row) {
                                       if (row < 0 ||
                                           row >= context::Appearance::themeNames().size())
                                           return;
                                       appearance.setTheme(context::Appearance::Theme(row));
                                       if (self)
                                           self->rebuild();
                                   },
                                   {}});
}

void MoreViewController::chooseTextSize()
{
    QPointer<MoreViewController> self(this);
    context::Appearance &appearance = m_context.appearance();
    m_context.pickers().showWheel({localized("文字大小"),
                                   context::Appearance::textSizeNames(),
                                   int(appearance.textSize()),
                                   [self, &appearance](int row) {
                                       if (row < 0 ||
                                           row >= context::Appearance::textSizeNames().size())
                                           return;
                                       appearance.setTextSize(context::Appearance::TextSize(row));
                                       if (self)
                                           self->rebuild();
                                   },
                                   {}});
}

void MoreViewController::logout()
{
    QPointer<MoreViewController> self(this);
    platform::Alert alert{localized("即將登出"), localized("系統即將登出"), {}, std::nullopt};
    alert.buttons.append(
        {localized("登出"), platform::AlertButton::Style::Destructive, [self](const QString &) {
             if (!self)
                 return;
             context::AppContext &context = self->m_context;
             // The session ends before the tab bar is dismissed. If the menu is gone when the
             // button is pressed, neither happens.
             context.endSession();
             // The tab bar goes; the login screen that presented it shows.
             context.navigator().dismiss();
         }});
    alert.buttons.append({localized("取消"), platform::AlertButton::Style::Cancel, {}});
    m_context.alerts().show(alert);
}

} // namespace kova::shell
