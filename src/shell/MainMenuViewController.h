#pragma once

#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QList>

#include <optional>

namespace kova::context {
class AppContext;
}

namespace kova::shell {

// A square of the grid menu and what a tap on it runs; none for one that leads nowhere.
struct GridItem
{
    enum class Function { board, createOrder, push, order, gpsTrace };

    QString name;
    std::optional<Function> function;
};

// Grid menu: two columns of coloured squares leading to the main functions.
class MainMenuViewController : public kova::platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *items READ items CONSTANT)
    Q_PROPERTY(QString lastTransition READ lastTransition NOTIFY lastTransitionChanged)

public:
    // The roles of the rows of `items`.
    enum class ItemRole { Name, Tone };
    Q_ENUM(ItemRole)

    explicit MainMenuViewController(context::AppContext &context, QObject *parent = nullptr);

    QString viewName() const override { return QStringLiteral("MainGridView"); }
    void loaded() override;

    // The squares take their colours in turn from this many tones of the theme.
    static constexpr int toneCount = 3;

    const QList<GridItem> &collectionViewArray() const { return m_collectionViewArray; }
    QAbstractItemModel *items() { return &m_items; }
    // The transition performed last, e.g. "GotoCreateOrder".
    QString lastTransition() const { return m_lastTransition; }

    Q_INVOKABLE void selectItem(int index);
    Q_INVOKABLE void board();
    Q_INVOKABLE void createOrder();
    Q_INVOKABLE void push();
    Q_INVOKABLE void order();
    Q_INVOKABLE void gpsTrace();

signals:
    void lastTransitionChanged();

private:
    void performSegue(const QString &identifier);

    context::AppContext &m_context;
    QList<GridItem> m_collectionViewArray;
    QString m_lastTransition;
    platform::Rows<ItemRole> m_items;
};

} // namespace kova::shell
