#pragma once

#include "model/OrderConfirm.h"
#include "platform/RowsModel.h"
#include "platform/ViewController.h"

#include <optional>

namespace kova::shell {
class AppContext;
}

namespace kova::order {

// One order line as a list of values. In display mode it shows a placed line read-only
// (from the notice-mail screens); the cart's edit mode comes with the contract orders.
class EditOrderViewController : public kova::platform::ViewController
{
    Q_OBJECT
    Q_PROPERTY(QAbstractItemModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool saveShown READ saveShown CONSTANT)

public:
    enum class DisplayType { edit, display };

    EditOrderViewController(shell::AppContext &context, DisplayType displayType,
                            QObject *parent = nullptr);

    QString viewName() const override { return QStringLiteral("EditOrderView"); }
    void loaded() override;

    DisplayType displayType() const { return m_displayType; }
    bool saveShown() const { return m_displayType == DisplayType::edit; }
    QAbstractItemModel *rows() { return &m_rows; }

    // The line shown in display mode; setting it rebuilds the rows.
    void setOrderConfirm(const model::OrderConfirm &line);
    const std::optional<model::OrderConfirm> &orderConfirm() const { return m_orderConfirm; }

private:
    void buildRows();

    shell::AppContext &m_context;
    DisplayType m_displayType;
    std::optional<model::OrderConfirm> m_orderConfirm;
    platform::RowsModel m_rows{{QStringLiteral("name"), QStringLiteral("value")}};
};

} // namespace kova::order
