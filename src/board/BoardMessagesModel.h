#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSizeF>

namespace kova::board {

// Rows of messages (or of one message and its replies) as the views draw them. A row's
// texts are made when the view asks for that row, so a long list costs nothing until it
// is scrolled to.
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
        CellHeightRole,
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
        QSizeF size;
        bool isReply = false;
        bool showsMenu = false;
        bool showsNewestReply = true;
    };
    void setRows(QList<Row> rows);
    void appendRows(const QList<Row> &rows);
    void removeRow(int row);
    const QList<Row> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Row> m_rows;
};

} // namespace kova::board
