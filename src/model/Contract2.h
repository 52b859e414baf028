// A customer contract line (contract orders). For a normal order the same
// record carries the chosen order type (`auart`, `auarth`, `otName`) and the
// customer's sales organisation.
#pragma once

#include <QJsonValue>
#include <QString>

namespace kova::model {

struct Contract2
{
    QString vbeln; // contract number; the order line's reference document
    QString auart;
    QString auarth; // document type the order line is created with
    QString vkorg;
    QString kunnr;
    QString name1;
    QString matnr;
    QString maktx;
    double guebg = 0; // validity start
    double gueen = 0; // validity end
    float kbetr = 0;
    QString otName; // set by the order header, never read from JSON

    // Strings string-or-empty; `guebg`, `gueen`, `kbetr` number-value, so a
    // numeric string counts.
    static Contract2 fromJson(const QJsonValue &value);

    friend bool operator==(const Contract2 &, const Contract2 &) = default;
};

} // namespace kova::model
