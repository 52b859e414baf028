#pragma once

#include "OrderTableStruct.h"
#include "platform/RowsModel.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>

namespace kova::model {
struct Order;
}
namespace kova::platform {
class Alerts;
class Pickers;
} // namespace kova::platform

namespace kova::order {

// The rows of an order form (the header or the items of a normal order), the list the
// view draws from them, and the wheels and text alerts that fill them. A screen owns
// one; callbacks run only while `owner`, the screen, is there.
class OrderFormTable
{
    Q_GADGET

public:
    // The roles of the rows of `model`.
    enum class FormRole { Key, Name, Value, Filled, Tappable };
    Q_ENUM(FormRole)

    using Tappable = std::function<bool(const OrderTableStruct &)>;

    OrderFormTable(const QObject &owner, platform::Pickers &pickers, platform::Alerts &alerts,
                   Tappable tappable);

    const QList<OrderTableStruct> &rows() const { return m_rows; }
    void setRows(QList<OrderTableStruct> rows) { m_rows = std::move(rows); }
    void append(OrderTableStruct row) { m_rows.append(std::move(row)); }
    // The row of that key, or null.
    const OrderTableStruct *row(const QString &key) const;
    OrderTableStruct *mutableRow(const QString &key);
    // The value of that row; empty without one.
    QString subTitleOf(const QString &key) const;
    // The action of the row at that position, if it has one.
    std::optional<RowAction> actionAt(int index) const;
    // A row still waits for its value.
    bool hasMissingRows() const { return !missingRows(m_rows).isEmpty(); }

    QAbstractItemModel *model() { return &m_model; }
    // Shows the rows as they are now.
    void reload();

    // A wheel over the names of `records`, preselected at the row showing `current`;
    // `picked` gets the record chosen.
    template <typename Record, typename NameOf>
    void showRecordPicker(const QString &title, const QList<Record> &records,
                          const QString &current, NameOf nameOf,
                          std::function<void(const Record &)> picked)
    {
        QStringList names;
        for (const Record &r : records)
            names << nameOf(r);
        showWheel(title, names, current, [records, picked = std::move(picked)](int row) {
            if (row >= 0 && row < records.size())
                picked(records.at(row));
        });
    }
    // An alert with one text field holding `text`; `entered` gets the text confirmed.
    void showTextAlert(const QString &title, const QString &text,
                       std::function<void(const QString &)> entered);
    // A cached list that could not be fetched offers nothing to pick: says so when `empty`.
    bool informWhenEmpty(bool empty);

private:
    void showWheel(const QString &title, const QStringList &names, const QString &current,
                   std::function<void(int)> picked);

    QPointer<const QObject> m_owner;
    platform::Pickers &m_pickers;
    platform::Alerts &m_alerts;
    Tappable m_tappable;
    QList<OrderTableStruct> m_rows;
    platform::Rows<FormRole> m_model;
};

// The customer line over an order form: "客戶:" and the name, empty without a name.
QString customerCaption(const model::Order &order);
// The credit line over an order form, in money format.
QString creditCaption(double creditValue);

} // namespace kova::order
