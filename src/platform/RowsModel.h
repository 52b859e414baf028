#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QStringList>
#include <QVariantMap>

namespace kova::platform {

// The rows a list view draws, each a map from role name to value. Controllers
// compute the rows; views only read them.
class RowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit RowsModel(const QStringList &roles, QObject *parent = nullptr);

    // Same number of rows: one dataChanged, so views keep their scroll position.
    void setRows(const QList<QVariantMap> &rows);
    // Adds rows at the end; views keep their scroll position (a page loaded at the end
    // of a list must not throw the reader back to the top).
    void appendRows(const QList<QVariantMap> &rows);
    const QList<QVariantMap> &rows() const { return m_rows; }
    int count() const { return int(m_rows.size()); }
    Q_INVOKABLE QVariantMap row(int index) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QStringList m_roles;
    QList<QVariantMap> m_rows;
};

} // namespace kova::platform
