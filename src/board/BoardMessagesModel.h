#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>

namespace kova::board {

// Rows of messages (or of one message and its replies) as the views draw them, and the one
// list of them a screen keeps. A row's texts are made when the view asks for that row, so
// a long list costs nothing until it is scrolled to.
class BoardMessagesModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        MsgIdRole = Qt::UserRole,
        AuthorRole,
        PortraitUrlRole,
        DefaultPortraitRole,
        TimeRole,
        ContentRole,
        PhotoUrlRole,
        PhotoHeightRole,
        ShowsMenuRole,
        ReplyCountRole,
        NewestReplyTitleRole,
        NewestReplyRole,
        IsReplyRole,
    };

    explicit BoardMessagesModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    struct Row
    {
        QJsonObject message;
        bool isReply = false;
        bool showsMenu = false;
        bool showsNewestReply = true;
    };
    void setRows(QList<Row> rows);
    void appendRows(const QList<Row> &rows);
    void removeRow(int row);
    const QList<Row> &rows() const { return m_rows; }
    // The message of `row`; an empty object when there is no such row.
    QJsonObject message(int row) const { return m_rows.value(row).message; }
    int count() const { return int(m_rows.size()); }

    // The width the cells are laid out in, which the photos' heights follow.
    void setCellWidth(double width);
    double cellWidth() const { return m_cellWidth; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
    double m_cellWidth = 0;
};

} // namespace kova::board
