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
    KOVA_SCREEN("MainGridView.qml")
    Q_PROPERTY(QAbstractItemModel *items READ items CONSTANT)

public:
    // The roles of the rows of `items`.
    enum class ItemRole { Name, Tone };
    Q_ENUM(ItemRole)

    explicit MainMenuViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    // The squares take their colours in turn from this many tones of the theme.
    static constexpr int toneCount = 3;

    QAbstractItemModel *items() { return &m_items; }

    Q_INVOKABLE void selectItem(int index);

private:
    void board();
    void createOrder();
    void push();
    void order();

    context::AppContext &m_context;
    QList<GridItem> m_gridItems;
    platform::Rows<ItemRole> m_items;
};

} // namespace kova::shell
