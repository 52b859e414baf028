/*
 * Shows an order overview from fixed sample lists in three categories and never uses the context.
 * The constructor builds the lists and the category entries. loaded then gives each category its
 * tag and count label and selects the first, and gotoTypeAction moves the selection. showActive
 * runs after both and rebuilds the two row models from the current selection.
 */
#include "OrderOverviewViewController.h"

#include "platform/Localized.h"

namespace kova::shell {

namespace {
// Appends 1 to count to the stem, so a count of 3 gives stem1, stem2, stem3, and a count of 0
// gives an empty list.
QStringList numbered(const QString &stem, int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << stem + QString::number(i);
    return out;
}
} // namespace

OrderOverviewViewController::OrderOverviewViewController(context::AppContext &, QObject *parent)
    : platform::ViewController(parent)
{
    QStringList processing = numbered(localized("處理中訂單"), 8);
    // Six more copies of the eighth entry bring the first list to 14 entries, so its count label
    // reads 14 while the others read 5 and 6.
    for (int i = 0; i < 6; ++i)
        processing << localized("處理中訂單") + QStringLiteral("8");
    m_samples = {processing, numbered(localized("運送中訂單"), 5),
                 numbered(localized("今日完成訂單"), 6)};
    const QStringList names{localized("處理中"), localized("運送中"), localized("今日完成")};
    for (int i = 0; i < 3; ++i)
        m_subViews.append({names.at(i), QString(), false, 0});
}

void OrderOverviewViewController::loaded()
{
    setTitle(localized("訂單查詢"));
    for (int i = 0; i < m_subViews.size(); ++i) {
        OrderTypeView &v = m_subViews[i];
        v.actionButtonTag = 1000 + i;
        v.subViewLabelShown = i == 0;
        v.countLabel = QString::number(m_samples.at(i).size()) + localized("筆");
    }
    showActive();
}

void OrderOverviewViewController::gotoTypeAction(int tag)
{
    for (int i = 0; i < m_subViews.size(); ++i)
        m_subViews[i].subViewLabelShown = i == tag % 1000;
    showActive();
}

void OrderOverviewViewController::showActive()
{
    m_activeSamples.clear();
    for (int i = 0; i < m_subViews.size(); ++i)
        if (m_subViews.at(i).subViewLabelShown) {
            m_activeSamples = m_samples.at(i);
            break;
        }
    QList<platform::Row<CategoryRole>> categories;
    for (const OrderTypeView &v : std::as_const(m_subViews))
        categories.append({{CategoryRole::TypeName, v.typeNameLabel},
                           {CategoryRole::Count, v.countLabel},
                           {CategoryRole::Selected, v.subViewLabelShown},
                           {CategoryRole::Tag, v.actionButtonTag}});
    m_categories.setRows(categories);
    QList<platform::Row<SampleRole>> rows;
    for (const QString &text : std::as_const(m_activeSamples))
        rows.append({{SampleRole::Sample, text}});
    m_activeRows.setRows(rows);
}

} // namespace kova::shell
