#pragma once

#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>
#include <QStringList>

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// One category tab of the order overview.
struct OrderTypeView
{
    QString typeNameLabel;
    QString countLabel;
    bool subViewLabelShown = false; // the selection marker
    int actionButtonTag = 0;
};

// Order overview with fixed sample lists in three categories.
class OrderOverviewViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("OrderOverviewView.qml")
    Q_PROPERTY(QAbstractItemModel *categories READ categories CONSTANT)
    Q_PROPERTY(QAbstractItemModel *activeRows READ activeRows CONSTANT)

public:
    // The roles of the rows of `activeRows`.
    enum class SampleRole { Sample };
    Q_ENUM(SampleRole)

    // The roles of the rows of `categories`.
    enum class CategoryRole { TypeName, Count, Selected, Tag };
    Q_ENUM(CategoryRole)

    explicit OrderOverviewViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    const QStringList &activeSamples() const { return m_activeSamples; }
    const QList<OrderTypeView> &subViews() const { return m_subViews; }
    QAbstractItemModel *categories() { return &m_categories; }
    QAbstractItemModel *activeRows() { return &m_activeRows; }

    // `tag` is the tapped button's tag, 1000 + category index.
    Q_INVOKABLE void gotoTypeAction(int tag);

private:
    void showActive();

    QList<QStringList> m_samples;
    QStringList m_activeSamples;
    QList<OrderTypeView> m_subViews;
    platform::Rows<CategoryRole> m_categories;
    platform::Rows<SampleRole> m_activeRows;
};

} // namespace kova::shell
