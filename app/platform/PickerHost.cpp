/*
 * Holds the one picker on show as a variant that is empty, a wheel or a date picker. Each property
 * getter reads the matching alternative and otherwise falls back to an empty value. done(),
 * doneDate() and cancel() copy the picker out, clear the slot and signal the change before calling
 * its callback. That order means a callback that shows another picker is not undone.
 */
#include "PickerHost.h"

#include <algorithm>

namespace kova::app {

void PickerHost::showWheel(const platform::WheelPicker &picker)
{
    m_current = picker;
    emit currentChanged();
}

void PickerHost::showDate(const platform::DatePicker &picker)
{
    m_current = picker;
    emit currentChanged();
}

QString PickerHost::title() const
{
    if (const auto *w = std::get_if<platform::WheelPicker>(&m_current))
        return w->title;
    if (const auto *d = std::get_if<platform::DatePicker>(&m_current))
        return d->title;
    return QString();
}

QStringList PickerHost::rows() const
{
    const auto *w = std::get_if<platform::WheelPicker>(&m_current);
    return w ? w->rows : QStringList();
}

int PickerHost::initialRow() const
{
    const auto *w = std::get_if<platform::WheelPicker>(&m_current);
    // An out-of-range initial row is clamped into the list: with 5 rows, 7 becomes 4 and -1
    // becomes 0, and an empty list gives 0.
    return w ? std::clamp(w->initialRow, 0, std::max(0, int(w->rows.size()) - 1)) : 0;
}

QDate PickerHost::date() const
{
    const auto *d = std::get_if<platform::DatePicker>(&m_current);
    return d ? d->date : QDate();
}

QDate PickerHost::minimumDate() const
{
    const auto *d = std::get_if<platform::DatePicker>(&m_current);
    return d ? d->minimumDate : QDate();
}

QDateTime PickerHost::maximumDate() const
{
    const auto *d = std::get_if<platform::DatePicker>(&m_current);
    return d && d->maximumDate.isValid() ? d->maximumDate.startOfDay() : QDateTime();
}

void PickerHost::done(int row)
{
    const auto *w = std::get_if<platform::WheelPicker>(&m_current);
    if (!w)
        return;
    // Copied because the reset on the next line destroys the picker that w points to.
    const platform::WheelPicker picker = *w;
    m_current = std::monostate();
    emit currentChanged();
    // A row outside the list, such as -1, closes the wheel without an answer.
    if (row >= 0 && row < picker.rows.size() && picker.done)
        picker.done(row);
}

void PickerHost::doneDate(const QDate &date)
{
    const auto *d = std::get_if<platform::DatePicker>(&m_current);
    if (!d)
        return;
    const platform::DatePicker picker = *d;
    m_current = std::monostate();
    emit currentChanged();
    // As a phone's date wheel does: a date beyond a bound is taken as that bound.
    QDate picked = date;
    if (picker.maximumDate.isValid() && picked > picker.maximumDate)
        picked = picker.maximumDate;
    if (picker.minimumDate.isValid() && picked < picker.minimumDate)
        picked = picker.minimumDate;
    // An invalid date closes the picker without calling done.
    if (picked.isValid() && picker.done)
        picker.done(picked);
}

void PickerHost::cancel()
{
    std::function<void()> cancelled;
    if (const auto *w = std::get_if<platform::WheelPicker>(&m_current))
        cancelled = w->cancel;
    else if (const auto *d = std::get_if<platform::DatePicker>(&m_current))
        cancelled = d->cancel;
    m_current = std::monostate();
    emit currentChanged();
    // A sheet that was already closed runs no callback but still signals the change.
    if (cancelled)
        cancelled();
}

} // namespace kova::app
