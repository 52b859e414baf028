/*
 * Writes the create-order request envelope straight into one JsonWriter buffer sized by
 * sizeEstimate: ApiName first, then a Body holding the order lines under eipOrder2List followed by
 * userID. Each line is an object whose members follow orderConfirmRequestFields in order, with the
 * sender's mail list spliced in at the position orderConfirmFieldsBeforeMailList gives. Keys are
 * written in the order the header promises to match, so reordering them changes the bytes sent.
 */
#include "SubmissionWriter.h"

#include "GatewayClient.h"
#include "JsonWriter.h"
#include "OrderApi.h"
#include "model/JsonKeys.h"
#include "model/OrderConfirm.h"
#include "model/OrderConfirmFields.h"

namespace kova::gateway {

namespace {

using model::orderConfirmRequestFields;

void writeSender(JsonWriter &w, const QString &userId, const QString &userEmail)
{
    w.key(model::keys::mailList);
    w.beginArray();
    w.beginObject();
    w.key(model::keys::mail);
    w.value(QStringView(userEmail));
    w.key(model::keys::userId);
    w.value(QStringView(userId));
    w.endObject();
    w.endArray();
}

void writeLine(JsonWriter &w, const model::OrderConfirm &line, const QString &userId,
               const QString &userEmail)
{
    // The mail list goes in just before the field at this index; when the index equals the field
    // count, no field matches it and the list is written after the last field instead.
    constexpr size_t beforeMail = model::orderConfirmFieldsBeforeMailList();
    w.beginObject();
    for (size_t i = 0; i < orderConfirmRequestFields.size(); ++i) {
        if (i == beforeMail)
            writeSender(w, userId, userEmail);
        w.key(orderConfirmRequestFields[i].key);
        w.value(QStringView(line.*orderConfirmRequestFields[i].value));
    }
    if (beforeMail == orderConfirmRequestFields.size())
        writeSender(w, userId, userEmail);
    w.endObject();
}

// About what the envelope takes (text counted at three bytes a unit, as CJK is), so
// the buffer is allocated once and not much larger than the request.
qsizetype sizeEstimate(const QString &userId, const QString &userEmail,
                       const QList<model::OrderConfirm> &lines)
{
    constexpr qsizetype perField = 10; // \"key\":\"value\",
    // The 128 bytes cover the envelope's own keys; a line with two fields of 4 and 2 characters
    // under keys of 5 and 3 then adds 3*4+5+10 + 3*2+3+10 = 46 bytes.
    qsizetype bytes = 128 + 3 * userId.size();
    for (const model::OrderConfirm &line : lines)
        for (const model::OrderConfirmField &field : orderConfirmRequestFields)
            bytes += 3 * (line.*field.value).size() + field.key.size() + perField;
    // Every line repeats the sender block, so the user id and email are counted once per line,
    // with 64 bytes for its keys and brackets.
    bytes += lines.size() * (3 * (userId.size() + userEmail.size()) + 64);
    return bytes;
}

} // namespace

QByteArray submissionEnvelope(const QString &userId, const QString &userEmail,
                              const QList<model::OrderConfirm> &lines)
{
    JsonWriter w(sizeEstimate(userId, userEmail, lines));
    w.beginObject();
    w.key(QLatin1StringView("ApiName"));
    w.value(QLatin1StringView(api::createOrder));
    w.key(QLatin1StringView("Body"));
    w.beginEmbedded();
    w.beginObject();
    w.key(QLatin1StringView("eipOrder2List"));
    w.beginArray();
    for (const model::OrderConfirm &line : lines)
        writeLine(w, line, userId, userEmail);
    w.endArray();
    w.key(QLatin1StringView("userID"));
    w.value(QStringView(userId));
    w.endObject();
    w.endEmbedded();
    w.endObject();
    return w.take();
}

} // namespace kova::gateway
