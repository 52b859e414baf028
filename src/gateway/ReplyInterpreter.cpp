#include "ReplyInterpreter.h"

#include "platform/Localized.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <simdjson.h>

namespace kova::gateway {

QJsonObject ApiStatus::object() const
{
    return returnJson ? returnJson->toObject() : QJsonObject{};
}

QString transportFailureText()
{
    return localized("無法連結伺服器，麻煩稍後再試");
}

QString unparseableReplyText()
{
    return localized("無法解析回覆，請稍候再試");
}

QString unknownErrorText()
{
    return localized("未知的錯誤，請稍候再試");
}

namespace {

// Qt drops a U+FEFF that starts a key and then no longer finds the key under its
// own name ("a" is listed, value("a") is undefined), so such a reply would be read
// differently from what was sent.
bool hasByteOrderMarkKey(simdjson::dom::element element)
{
    simdjson::dom::object object;
    simdjson::dom::array array;
    if (element.get(object) == simdjson::SUCCESS) {
        for (const auto field : object) {
            if (field.key.substr(0, 3) == "\xEF\xBB\xBF" || hasByteOrderMarkKey(field.value))
                return true;
        }
    } else if (element.get(array) == simdjson::SUCCESS) {
        for (const auto item : array) {
            if (hasByteOrderMarkKey(item))
                return true;
        }
    }
    return false;
}

} // namespace

std::optional<QJsonValue> parseJson(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    // Qt's reader is lenient in places (it takes "2." and raw control characters)
    // and refuses top-level scalars; a strict validator decides, Qt builds the value.
    {
        thread_local simdjson::dom::parser validator;
        const simdjson::padded_string padded(body.constData(), size_t(body.size()));
        const auto document = validator.parse(padded);
        if (document.error() != simdjson::SUCCESS || hasByteOrderMarkKey(document.value_unsafe()))
            return std::nullopt;
    }
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error == QJsonParseError::NoError) {
        if (doc.isObject())
            return QJsonValue(doc.object());
        return QJsonValue(doc.array());
    }
    // A lone scalar is valid JSON; read it as the only element of an array.
    QByteArray wrapped;
    wrapped.reserve(body.size() + 2);
    wrapped.append('[').append(body).append(']');
    doc = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

ApiStatus interpretReply(const platform::HttpExchange &exchange)
{
    const bool emptyCountsAsFailure = exchange.httpStatus != 204 && exchange.httpStatus != 205;
    if (exchange.transportError || (exchange.body.isEmpty() && emptyCountsAsFailure))
        return {false, QString::fromUtf16(codes::clientFailure), transportFailureText(),
                std::nullopt};

    std::optional<QJsonValue> json = parseJson(exchange.body);
    if (!json)
        return {false, QString::fromUtf16(codes::clientFailure), unparseableReplyText(),
                std::nullopt};

    const QJsonObject reply = json->toObject(); // empty for anything but an object
    const QJsonValue code = reply.value(QLatin1String("returnCode"));
    const QLatin1String messageKey = reply.contains(QLatin1String("returnMsg"))
                                         ? QLatin1String("returnMsg")
                                         : QLatin1String("returnMessage");
    const QJsonValue message = reply.value(messageKey);
    if (!code.isString() || !message.isString())
        return {false, QString::fromUtf16(codes::clientFailure), unknownErrorText(), json};

    const QString returnCode = code.toString();
    return {returnCode == QLatin1String("00"), returnCode, message.toString(), json};
}

} // namespace kova::gateway
