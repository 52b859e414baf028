// A delivery method from the cached "inco1List".
#pragma once

#include <QJsonValue>
#include <QString>

namespace kova::model {

struct Inco1
{
    QString inco1; // code sent with the order line
    QString bezei; // display text

    static Inco1 fromJson(const QJsonValue &value);

    friend bool operator==(const Inco1 &, const Inco1 &) = default;
};

} // namespace kova::model
