/*
 * Stores each row as a list of values indexed like the role names, and exposes value i under role
 * Qt::UserRole + i. Replacing rows with the same count signals only dataChanged, a different count
 * resets the model, and inserts signal just the inserted range. Reading a row back as a map leaves
 * out invalid values.
 */
#include "RowsModel.h"

namespace kova::platform {

RowsModel::RowsModel(QList<QByteArray> roleNames, QObject *parent)
    : QAbstractListModel(parent), m_roleNames(std::move(roleNames))
{
}

void RowsModel::setValues(QList<QVariantList> rows)
{
    // An equal count keeps every row index, so views refresh in place; with zero rows there is
    // nothing to signal.
    if (rows.size() == m_rows.size()) {
        m_rows = std::move(rows);
        if (!m_rows.isEmpty())
            emit dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    // A new count resets the model, so views rebuild from the start.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    emit countChanged();
}

void RowsModel::appendValues(QList<QVariantList> rows)
{
    insertValues(int(m_rows.size()), std::move(rows));
}

void RowsModel::insertValues(int at, QList<QVariantList> rows)
{
    // An empty list or an out-of-range position is ignored; `at` equal to the count appends.
    if (rows.isEmpty() || at < 0 || at > m_rows.size())
        return;
    beginInsertRows(QModelIndex(), at, at + int(rows.size()) - 1);
    // Opens a gap of empty lists, then moves the new rows into it. Example: at 2 with 3 rows, rows
    // 2 to 4 are signalled.
    m_rows.insert(at, rows.size(), QVariantList());
    std::move(rows.begin(), rows.end(), m_rows.begin() + at);
    endInsertRows();
    emit countChanged();
}

QVariantMap RowsModel::row(int index) const
{
    QVariantMap named;
    if (index < 0 || index >= m_rows.size())
        return named;
    const QVariantList &values = m_rows.at(index);
    // Stops at the shorter of role names and values; roles a Row never set are invalid variants
    // and are left out.
    for (qsizetype i = 0; i < m_roleNames.size() && i < values.size(); ++i) {
        if (values.at(i).isValid())
            named.insert(QString::fromLatin1(m_roleNames.at(i)), values.at(i));
    }
    return named;
}

QList<QVariantMap> RowsModel::rows() const
{
    QList<QVariantMap> named;
    named.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i)
        named.append(row(i));
    return named;
}

int RowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RowsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    // DisplayRole reads the first role. Example: Qt::UserRole + 2 gives key 2, the third value; a
    // role below UserRole gives a negative key and no data.
    const int r = role == Qt::DisplayRole ? Qt::UserRole : role;
    const qsizetype key = r - Qt::UserRole;
    const QVariantList &values = m_rows.at(index.row());
    if (key < 0 || key >= values.size())
        return {};
    return values.at(key);
}

QHash<int, QByteArray> RowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < m_roleNames.size(); ++i)
        names.insert(Qt::UserRole + i, m_roleNames.at(i));
    return names;
}

} // namespace kova::platform
