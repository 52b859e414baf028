/*
 * Chooses the buttons that Enter and Escape answer, and builds the one-button inform alert.
 */
#include "Alerts.h"

#include "platform/Localized.h"

namespace kova::platform {

int Alert::preferredButton() const
{
    // Example: buttons Cancel, Default and Destructive give 2 here and 0 from cancelButton; a
    // single Cancel button gives 0 for both.
    for (int i = int(buttons.size()) - 1; i >= 0; --i)
        if (buttons[i].style != AlertButton::Style::Cancel)
            return i;
    return buttons.size() == 1 ? 0 : -1;
}

int Alert::cancelButton() const
{
    for (int i = 0; i < int(buttons.size()); ++i)
        if (buttons[i].style == AlertButton::Style::Cancel)
            return i;
    return buttons.size() == 1 ? 0 : -1;
}

void Alerts::inform(const QString &title, const QString &message)
{
    show({title, message, {{localized("確定"), AlertButton::Style::Cancel, {}}}, {}});
}

} // namespace kova::platform
