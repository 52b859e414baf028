// A customer the logged-in user may order for: one entry of the customer list
// ("custList"). Sent to SAP as both ship-to and sold-to party by `kunnr`.
#pragma once

#include <QJsonValue>
#include <QString>

#include <span>
#include <string_view>

namespace kova::model {

struct OrderCustomer
{
    QString custID;
    QString kunnr;
    QString name1; // the customer's name wherever one is shown
    QString name2;
    QString city1;
    QString stceg;
    QString street;
    QString telNumber;
    QString telExtens;
    QString faxNumber;
    QString faxExtens;
    QString loevm;
    QString lzone;
    QString bzirk;
    QString bukrs;
    QString vkorg;

    // Every field string-or-empty; a value that is not an object gives an
    // empty customer.
    static OrderCustomer fromJson(const QJsonValue &value);

    // The member named `key`, if any: what fromJson reads for that key. Absent text
    // (a value that is not a string) empties it, as fromJson does.
    QString *field(std::string_view key);

    // Every text member with the key it is read from, in the order declared above.
    struct Member
    {
        QLatin1StringView key;
        QString OrderCustomer::*text;
    };
    static std::span<const Member, 16> members();
    // Where the member read for `key` stands in members(), or -1.
    static int memberIndex(std::string_view key);

    friend bool operator==(const OrderCustomer &, const OrderCustomer &) = default;
};

} // namespace kova::model

// Sixteen implicitly shared strings move as plain bytes: a growing list of 50,000
// customers is reallocated in place instead of copied element by element.
Q_DECLARE_TYPEINFO(kova::model::OrderCustomer, Q_RELOCATABLE_TYPE);
