/*
 * Holds the rows a board screen draws and gives them to QML through named roles, each worked out
 * from the row's JSON when data() is asked. setRows reports the same nonzero count as changed data
 * and any other count as a reset; appendRows and removeRow use insert and remove notifications.
 * countChanged fires only when the number of rows changes. The cell width affects only the photo
 * height role.
 */
#include "BoardMessagesModel.h"

#include "BoardMessage.h"
#include "model/JsonRead.h"
#include "platform/Localized.h"

namespace kova::board {

void BoardMessagesModel::setRows(QList<Row> rows)
{
    // As many rows as before (the same list loaded again): views keep their place.
    if (!rows.isEmpty() && rows.size() == m_rows.size()) {
        m_rows = std::move(rows);
        // The count is unchanged, so no countChanged is needed.
        emit dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    beginResetModel();
    // This is compared before the move, which replaces m_rows.
    const bool countChanges = rows.size() != m_rows.size();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

void BoardMessagesModel::setCellWidth(double width)
{
    if (qFuzzyCompare(width, m_cellWidth))
        return;
    m_cellWidth = width;
    // The same rows laid out anew: views keep their place.
    if (!m_rows.isEmpty())
        emit dataChanged(index(0), index(int(m_rows.size()) - 1), {PhotoHeightRole});
}

void BoardMessagesModel::appendRows(const QList<Row> &rows)
{
    if (rows.isEmpty())
        return;
    const int first = int(m_rows.size());
    // Example: with 20 rows, appending 10 reports rows 20 to 29 as inserted.
    beginInsertRows(QModelIndex(), first, first + int(rows.size()) - 1);
    m_rows.append(rows);
    endInsertRows();
    emit countChanged();
}

void BoardMessagesModel::removeRow(int row)
{
    // An out-of-range row is ignored, with no signal.
    if (row < 0 || row >= m_rows.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    endRemoveRows();
    emit countChanged();
}

int BoardMessagesModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant BoardMessagesModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and child indexes give an empty QVariant.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row &row = m_rows.at(index.row());
    const QJsonObject &m = row.message;
    const int replyTotal = int(model::numberOrZero(m, key::replyTotal));
    // This is the first entry of replyList, or an empty object when the list is missing or empty.
    const QJsonObject newest = m.value(key::replyList).toArray().at(0).toObject();
    switch (role) {
    case MsgIdRole:
        // Replies are identified by their reply id and messages by msgId.
        return row.isReply ? replyIdOf(m) : textOf(m, key::msgId);
    case AuthorRole:
        return model::stringOrEmpty(m, key::userName);
    case PortraitUrlRole:
        return model::stringOrEmpty(m, key::headshot);
    case DefaultPortraitRole:
        return defaultPortrait(m);
    case TimeRole:
        return model::stringOrEmpty(m, key::postTime);
    case ContentRole:
        return model::stringOrEmpty(m, key::postContent);
    case PhotoUrlRole:
        return model::stringOrEmpty(m, key::photoUrl);
    case PhotoHeightRole:
        return photoHeight(m, m_cellWidth);
    case ShowsMenuRole:
        return row.showsMenu;
    case ReplyCountRole:
        // The summary roles are filled only for top-level rows that show the newest reply.
        // Example: replyTotal 3 gives "共3則留言".
        if (row.isReply || !row.showsNewestReply || replyTotal < 1)
            return QString();
        return localized("共%1則留言").arg(replyTotal);
    case NewestReplyTitleRole: {
        if (row.isReply || !row.showsNewestReply)
            return QString();
        // With no replies, the title says none yet and NewestReplyRole stays empty.
        if (replyTotal < 1)
            return localized("尚未有回覆");
        const QString name = model::stringOrEmpty(newest, key::userName);
        // The newest reply's author followed by a colon, or empty when the name is missing.
        return name.isEmpty() ? QString() : name + QLatin1Char(':');
    }
    case NewestReplyRole:
        if (row.isReply || !row.showsNewestReply || replyTotal < 1)
            return QString();
        return model::stringOrEmpty(newest, key::postContent);
    case IsReplyRole:
        return row.isReply;
    default:
        return {};
    }
}

QHash<int, QByteArray> BoardMessagesModel::roleNames() const
{
    // These are the names QML delegates read the roles by.
    return {{MsgIdRole, "msgId"},
            {AuthorRole, "author"},
            {PortraitUrlRole, "portraitUrl"},
            {DefaultPortraitRole, "defaultPortrait"},
            {TimeRole, "postTime"},
            {ContentRole, "content"},
            {PhotoUrlRole, "photoUrl"},
            {PhotoHeightRole, "photoHeight"},
            {ShowsMenuRole, "showsMenu"},
            {ReplyCountRole, "replyCount"},
            {NewestReplyTitleRole, "newestReplyTitle"},
            {NewestReplyRole, "newestReply"},
            {IsReplyRole, "isReply"}};
}

} // namespace kova::board
