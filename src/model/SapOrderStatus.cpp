/*
 * Maps order-line statuses to their untranslated source texts and back again.
 */
#include "model/SapOrderStatus.h"

#include <QtGlobal>

namespace kova::model {

namespace {

// QT_TRANSLATE_NOOP only marks the text for extraction; the value stays the source string, which
// screens translate when showing it.
const char *const successText = QT_TRANSLATE_NOOP("SapOrderStatus", "下單成功");
const char *const failText = QT_TRANSLATE_NOOP("SapOrderStatus", "下單失敗");

} // namespace

QString sapOrderStatusText(SapOrderStatus status)
{
    switch (status) {
    case SapOrderStatus::waitToOrder:
        return QString();
    case SapOrderStatus::success:
        return QString::fromUtf8(successText);
    case SapOrderStatus::fail:
        return QString::fromUtf8(failText);
    }
    // Reached only for a value outside the three enumerators, such as one cast from an int.
    return QString();
}

std::optional<SapOrderStatus> sapOrderStatusFromText(QStringView text)
{
    // The texts are compared untranslated, so a translated status text gives nullopt.
    for (SapOrderStatus s :
         {SapOrderStatus::waitToOrder, SapOrderStatus::success, SapOrderStatus::fail}) {
        if (text == sapOrderStatusText(s))
            return s;
    }
    return std::nullopt;
}

} // namespace kova::model
