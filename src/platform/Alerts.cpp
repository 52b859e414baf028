#include "Alerts.h"

#include "platform/Localized.h"

namespace kova::platform {

void Alerts::inform(const QString &title, const QString &message)
{
    show({title, message, {{localized("確定"), AlertButton::Style::Cancel, {}}}, {}});
}

} // namespace kova::platform
