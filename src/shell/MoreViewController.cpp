#include "MoreViewController.h"

#include "AboutViewController.h"
#include "ChangePasswordViewController.h"
#include "ContactUsViewController.h"
#include "context/AppContext.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/Navigator.h"
#include "platform/UrlOpener.h"

#include <QPointer>

namespace kova::shell {

namespace {
const QString nameKey = QStringLiteral("name");
const QString detailKey = QStringLiteral("detailTitle");
const QString functionKey = QStringLiteral("function");
const QString versionDetail = QStringLiteral("VER");
} // namespace

MoreViewController::MoreViewController(AppContext &context, QObject *parent)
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
    const bool updateKnown =
        m_context.versionCheck().updateState() != gateway::VersionCheck::NoUpdate;
    const auto row = [](const QString &name, const QString &detail, const QString &function) {
        return QMap<QString, QString>{
            {nameKey, name}, {detailKey, detail}, {functionKey, function}};
    };
    m_tableViewArray = {
        row(localized("關於科瓦"), QString(), QStringLiteral("about")),
        row(localized("聯絡我們"), QString(), QStringLiteral("contactUs")),
        row(localized("修改密碼"), QString(), QStringLiteral("changePassword")),
        row(localized("目前版本"), versionDetail,
            updateKnown ? QStringLiteral("updateApp") : QString()),
        row(localized("登出"), QString(), QStringLiteral("logout")),
    };

    QList<QVariantMap> rows;
    for (const auto &entry : std::as_const(m_tableViewArray)) {
        const QString detailTitle = entry.value(detailKey);
        QString detail;
        if (detailTitle == versionDetail)
            detail = gateway::versionString(m_context.build()) + QStringLiteral("  ") +
                     (updateKnown ? localized("立刻前往更新") : QString());
        rows.append({{QStringLiteral("name"), entry.value(nameKey)},
                     {QStringLiteral("detail"), detail},
                     {QStringLiteral("selectable"), runAction(entry.value(functionKey), false)}});
    }
    m_rows.setRows(rows);
}

bool MoreViewController::runAction(const QString &function, bool run)
{
    const std::pair<const char *, void (MoreViewController::*)()> actions[] = {
        {"about", &MoreViewController::about},
        {"contactUs", &MoreViewController::contactUs},
        {"changePassword", &MoreViewController::changePassword},
        {"updateApp", &MoreViewController::updateApp},
        {"logout", &MoreViewController::logout},
    };
    for (const auto &[name, action] : actions) {
        if (function != QLatin1String(name))
            continue;
        if (run)
            (this->*action)();
        return true;
    }
    return false;
}

void MoreViewController::selectRow(int row)
{
    if (row < 0 || row >= m_tableViewArray.size())
        return;
    runAction(m_tableViewArray.at(row).value(functionKey), true);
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
    if (!url.isValid() || url.isEmpty())
        return;
    if (!m_context.urls().open(url))
        m_context.alerts().inform(
            localized("無法開啟網頁"),
            localized("這台裝置沒有可以開啟網頁的程式，請以瀏覽器前往 %1。").arg(url.toString()));
}

void MoreViewController::logout()
{
    QPointer<MoreViewController> self(this);
    platform::Alert alert{localized("即將登出"), localized("系統即將登出"), {}, std::nullopt};
    alert.buttons.append(
        {localized("登出"), platform::AlertButton::Style::Destructive, [self](const QString &) {
             if (!self)
                 return;
             AppContext &context = self->m_context;
             context.endSession();
             // The tab bar goes; the login screen that presented it shows.
             context.navigator().dismiss();
         }});
    alert.buttons.append({localized("取消"), platform::AlertButton::Style::Cancel, {}});
    m_context.alerts().show(alert);
}

} // namespace kova::shell
