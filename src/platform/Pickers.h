#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

namespace kova::platform {

// A wheel of text rows with a title; "done" hands back the row under the marker.
struct WheelPicker
{
    QString title;
    QStringList rows;
    int initialRow = 0;
    std::function<void(int row)> done;
    std::function<void()> cancel;
};

// A date wheel; the bounds are optional (an invalid date means none).
struct DatePicker
{
    QString title;
    QDate date;
    QDate minimumDate;
    QDate maximumDate;
    std::function<void(const QDate &date)> done;
    std::function<void()> cancel;
};

// Pickers slide up over the screen on top; one shows at a time.
class Pickers
{
public:
    virtual ~Pickers() = default;
    virtual void showWheel(const WheelPicker &picker) = 0;
    virtual void showDate(const DatePicker &picker) = 0;
};

} // namespace kova::platform
