#pragma once

#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <QJsonArray>

namespace kova::context {
class AppContext;
}

namespace kova::board {

// The board tab: one row per board, refreshed by a pull down; a row opens its messages.
class BoardListViewController : public kova::platform::ViewController
{
    Q_OBJECT
    KOVA_SCREEN("BoardListView.qml")
    Q_PROPERTY(QAbstractItemModel *boards READ boards CONSTANT)
    Q_PROPERTY(bool headerRefreshing READ headerRefreshing NOTIFY headerRefreshingChanged)

public:
    // The roles of the rows of `boards`.
    enum class BoardRole { BoardName };
    Q_ENUM(BoardRole)

    explicit BoardListViewController(context::AppContext &context, QObject *parent = nullptr);

    void loaded() override;

    const QJsonArray &boardRecords() const { return m_boardRecords; }
    QAbstractItemModel *boards() { return &m_boards; }
    bool headerRefreshing() const { return m_headerRefreshing; }

    Q_INVOKABLE void headerRefresh();
    Q_INVOKABLE void selectRow(int row);

signals:
    void headerRefreshingChanged();

private:
    void setBoardRecords(const QJsonArray &boards);
    void setHeaderRefreshing(bool on);

    context::AppContext &m_context;
    QJsonArray m_boardRecords;
    platform::Rows<BoardRole> m_boards;
    bool m_headerRefreshing = false;
    quint64 m_generation = 0;
};

} // namespace kova::board
