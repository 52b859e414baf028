#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QMetaEnum>
#include <QVariantList>
#include <QVariantMap>

#include <initializer_list>
#include <utility>

namespace kova::platform {

// The rows a list view draws. Controllers compute the rows; views only read them, by
// role name. A list's roles are an enum of its own (see Rows<Role>), so a misspelt
// role does not build.
class RowsModel : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    int count() const { return int(m_rows.size()); }
    // The rows as QML reads them: role name to value, roles without a value left out.
    Q_INVOKABLE QVariantMap row(int index) const;
    QList<QVariantMap> rows() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

protected:
    // Row values are indexed as the role names are.
    RowsModel(QList<QByteArray> roleNames, QObject *parent);
    // Same number of rows: one dataChanged, so views keep their scroll position.
    void setValues(QList<QVariantList> rows);
    // Adds rows at the end; views keep their scroll position (a page loaded at the end
    // of a list must not throw the reader back to the top).
    void appendValues(QList<QVariantList> rows);
    // Adds rows before row `at`; the rows already there keep their views.
    void insertValues(int at, QList<QVariantList> rows);

private:
    QList<QByteArray> m_roleNames;
    QList<QVariantList> m_rows;
};

// The roles of a list: an `enum class` declared with Q_ENUM, its values 0, 1, 2… in
// order. QML reads each role by its key with a lower-case first letter
// (`OrderNumberText` is "orderNumberText").
template <typename Role> QList<QByteArray> roleNamesOf()
{
    const QMetaEnum roles = QMetaEnum::fromType<Role>();
    QList<QByteArray> names;
    for (int i = 0; i < roles.keyCount(); ++i) {
        Q_ASSERT(roles.value(i) == i);
        const QByteArray key(roles.key(i));
        names.append(key.left(1).toLower() + key.mid(1));
    }
    return names;
}

// One row of a list whose roles are `Role`; a role not set has no value.
template <typename Role> class Row
{
public:
    Row() : m_values(QMetaEnum::fromType<Role>().keyCount()) {}
    Row(std::initializer_list<std::pair<Role, QVariant>> values) : Row()
    {
        for (const auto &[role, value] : values)
            set(role, value);
    }

    Row &set(Role role, QVariant value)
    {
        m_values[qsizetype(role)] = std::move(value);
        return *this;
    }
    const QVariant &operator[](Role role) const { return m_values.at(qsizetype(role)); }
    const QVariantList &values() const { return m_values; }

private:
    QVariantList m_values;
};

// A list model whose roles are the enum `Role`.
template <typename Role> class Rows : public RowsModel
{
public:
    explicit Rows(QObject *parent = nullptr) : RowsModel(roleNamesOf<Role>(), parent) {}

    void setRows(const QList<Row<Role>> &rows) { setValues(valuesOf(rows)); }
    void appendRows(const QList<Row<Role>> &rows) { appendValues(valuesOf(rows)); }
    void insertRowsAt(int at, const QList<Row<Role>> &rows) { insertValues(at, valuesOf(rows)); }

private:
    static QList<QVariantList> valuesOf(const QList<Row<Role>> &rows)
    {
        QList<QVariantList> values;
        values.reserve(rows.size());
        for (const Row<Role> &row : rows)
            values.append(row.values());
        return values;
    }
};

} // namespace kova::platform
