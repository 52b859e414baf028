/*
 * Declares the order overview screen controller. It keeps one sample list per category, the list
 * now showing and one tab record per category. It exposes two row models to QML: categories, with
 * the roles typeName, count, selected and tag, and activeRows, with the single role sample. QML
 * calls gotoTypeAction with the tag of the tab that was tapped.
 */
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
    // Holds the value that gotoTypeAction receives for this tab: 1000 for the first category and
    // 1002 for the third.
    int actionButtonTag = 0;
};

// Order overview with fixed sample lists in three categories.
class OrderViewController : public kova::platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *categories READ categories CONSTANT)
    Q_PROPERTY(QAbstractItemModel *activeRows READ activeRows CONSTANT)

public:
    explicit OrderViewController(context::AppContext &context, QObject *parent = nullptr);

    QString viewName() const override { return QStringLiteral("OrderOverviewView"); }
    void loaded() override;

    const QList<QStringList> &allCollectionViewArrays() const { return m_allCollectionViewArrays; }
    const QStringList &activeCollectionViewArray() const { return m_activeCollectionViewArray; }
    const QList<OrderTypeView> &subViews() const { return m_subViews; }
    QAbstractItemModel *categories() { return &m_categories; }
    QAbstractItemModel *activeRows() { return &m_activeRows; }

    // `tag` is the tapped button's tag, 1000 + category index.
    Q_INVOKABLE void gotoTypeAction(int tag);

private:
    void showActive();

    QList<QStringList> m_allCollectionViewArrays;
    QStringList m_activeCollectionViewArray;
    QList<OrderTypeView> m_subViews;
    // The role names are listed in this order, and a row's fields are read by these names.
    platform::RowsModel m_categories{{QStringLiteral("typeName"), QStringLiteral("count"),
                                      QStringLiteral("selected"), QStringLiteral("tag")}};
    platform::RowsModel m_activeRows{{QStringLiteral("sample")}};
};

} // namespace kova::shell
