/*
 * Builds the company's fixed contact list once, in the constructor, as name and detail maps, and
 * copies it into a row model for QML with a flag on the rows that dial. A tap goes to selectRow.
 * For a dialing row it opens a tel: URL with that row's detail. If the device cannot open it, the
 * user is shown the number instead.
 */
#include "ContactUsViewController.h"

#include "context/AppContext.h"
#include "platform/Alerts.h"
#include "platform/Localized.h"
#include "platform/UrlOpener.h"

#include <QUrl>

namespace kova::shell {

namespace {
const QString nameKey = QStringLiteral("name");
const QString detailKey = QStringLiteral("detailTitle");
// Rows of the telephone number and the quality service telephone.
constexpr int telephoneRow = 2;
constexpr int qualityServiceRow = 5;
} // namespace

ContactUsViewController::ContactUsViewController(context::AppContext &context, QObject *parent)
    : ViewController(parent), m_context(context)
{
    const auto row = [](const QString &name, const QString &detail) {
        return QMap<QString, QString>{{nameKey, name}, {detailKey, detail}};
    };
    // The producer's head office.
    m_contacts = {
        row(localized("地址"), QStringLiteral("台北市中山區松江路 168 號 12 樓")),
        row(localized("郵編"), QStringLiteral("10459")),
        row(localized("聯繫電話"), QStringLiteral("02-25071688")),
        row(localized("傳真"), QStringLiteral("02-25071699")),
        row(localized("郵箱"), QStringLiteral("service@kova-cement.com.tw")),
        row(localized("品質服務電話"), QStringLiteral("0800-168-168")),
    };
    QList<platform::Row<RowRole>> rows;
    for (int i = 0; i < m_contacts.size(); ++i)
        rows.append({{RowRole::Name, m_contacts.at(i).value(nameKey)},
                     {RowRole::Detail, m_contacts.at(i).value(detailKey)},
                     {RowRole::Dials, dials(i)}});
    m_rows.setRows(rows);
}

void ContactUsViewController::loaded()
{
    setTitle(localized("聯絡我們"));
}

bool ContactUsViewController::dials(int row)
{
    return row == telephoneRow || row == qualityServiceRow;
}

void ContactUsViewController::selectRow(int row)
{
    // Every row except the two dialing ones returns here, so the lookup below only sees index 2 or
    // 5, both within the six entries.
    if (!dials(row))
        return;
    const QString number = m_contacts.at(row).value(detailKey);
    if (!m_context.urls().open(QUrl(QStringLiteral("tel:") + number)))
        m_context.alerts().inform(
            localized("無法撥號"),
            localized("這台裝置沒有可以撥打電話的程式，請改用電話撥打 %1。").arg(number));
}

} // namespace kova::shell
