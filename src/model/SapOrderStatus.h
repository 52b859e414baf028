// Outcome of one order line after submission. The texts are the keys of the
// localisation lookup (context "SapOrderStatus"); screens translate them.
#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace kova::model {

enum class SapOrderStatus {
    waitToOrder, // ""
    success,     // "下單成功"
    fail,        // "下單失敗"
};

QString sapOrderStatusText(SapOrderStatus status);

// The status whose text is exactly `text`; nothing for any other text.
std::optional<SapOrderStatus> sapOrderStatusFromText(QStringView text);

} // namespace kova::model
