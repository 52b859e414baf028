// A transport mode from the cached "transportList". Its name starts the
// customer reference (`bstkd`) of every order line.
#pragma once

#include <QJsonValue>
#include <QString>

namespace kova::model {

struct Transport
{
    QString transID;
    QString transName;

    static Transport fromJson(const QJsonValue &value);

    friend bool operator==(const Transport &, const Transport &) = default;
};

} // namespace kova::model
