#include "EditOrderViewController.h"

#include "model/Numbers.h"
#include "platform/Localized.h"

namespace kova::order {

EditOrderViewController::EditOrderViewController(shell::AppContext &context,
                                                 DisplayType displayType, QObject *parent)
    : ViewController(parent), m_context(context), m_displayType(displayType)
{
}

void EditOrderViewController::loaded()
{
    setTitle(m_displayType == DisplayType::display ? localized("訂單資訊") : localized("訂單編輯"));
}

void EditOrderViewController::setOrderConfirm(const model::OrderConfirm &line)
{
    m_orderConfirm = line;
    buildRows();
}

void EditOrderViewController::buildRows()
{
    QList<QVariantMap> rows;
    const auto add = [&rows](const char *name, const QString &value) {
        rows.append({{QStringLiteral("name"), localized(name)}, {QStringLiteral("value"), value}});
    };
    if (m_orderConfirm) {
        const model::OrderConfirm &l = *m_orderConfirm;
        const float total =
            model::parseFloat(l.kwmeng).value_or(0.0f) * model::parseFloat(l.kbetr).value_or(0.0f);
        add("訂單編號", l.sapOrderNo);
        add("客戶", l.kunweName);
        add("物料編號", l.matnr);
        add("物料名稱", l.matnrName);
        add("車船別", l.bstkd);
        add("交貨方式", l.inco1bezei);
        add("下單數量", l.kwmeng);
        add("單位價錢(含稅)", QStringLiteral("¥") + l.kbetr);
        add("合計", QStringLiteral("¥") + model::floatText(total));
    }
    m_rows.setRows(rows);
}

} // namespace kova::order
