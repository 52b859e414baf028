#include "ReplyInterpreter.h"

#include "model/JsonRead.h"
#include "platform/Localized.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <simdjson.h>

#include <algorithm>
#include <utility>
#include <vector>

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

constexpr char byteOrderMark[] = "\xEF\xBB\xBF"; // U+FEFF in UTF-8

// Qt drops a U+FEFF that starts a key and then no longer finds the key under its
// own name ("a" is listed, value("a") is undefined), so such a reply would be read
// differently from what was sent.
bool hasByteOrderMarkKey(simdjson::dom::element element)
{
    simdjson::dom::object object;
    simdjson::dom::array array;
    if (element.get(object) == simdjson::SUCCESS) {
        for (const auto field : object) {
            if (field.key.starts_with(byteOrderMark) || hasByteOrderMarkKey(field.value))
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

QString qtString(std::string_view text)
{
    return model::textFromUtf8(text);
}

// Qt's own reader drops a U+FEFF that starts a string, so the values are built from
// the checked document instead. Numbers come out as Qt's reader makes them: a
// 64-bit integer stays exact, anything else is a double.
QJsonValue toQt(simdjson::dom::element element)
{
    switch (element.type()) {
    case simdjson::dom::element_type::OBJECT: {
        QJsonObject built;
        for (const auto field : simdjson::dom::object(element))
            built.insert(qtString(field.key), toQt(field.value));
        return built;
    }
    case simdjson::dom::element_type::ARRAY: {
        QJsonArray built;
        for (const auto item : simdjson::dom::array(element))
            built.append(toQt(item));
        return built;
    }
    case simdjson::dom::element_type::STRING:
        return qtString(std::string_view(element));
    case simdjson::dom::element_type::INT64:
        return QJsonValue(qint64(int64_t(element)));
    case simdjson::dom::element_type::UINT64:
        return QJsonValue(double(uint64_t(element)));
    case simdjson::dom::element_type::DOUBLE:
        return QJsonValue(double(element));
    case simdjson::dom::element_type::BOOL:
        return QJsonValue(bool(element));
    case simdjson::dom::element_type::NULL_VALUE:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}

} // namespace

std::optional<QJsonValue> parseJson(const QByteArray &body)
{
    if (body.isEmpty())
        return std::nullopt;
    // Qt's reader is lenient in places (it takes "2." and raw control characters) and
    // refuses top-level scalars: a strict reader checks the text and Qt gets its values.
    // A parser keeps the room its largest document needed: the one kept for the thread
    // serves everyday replies, a large reply gets one that goes with it.
    constexpr qsizetype kept = 256 * 1024;
    thread_local simdjson::dom::parser everyday;
    std::optional<simdjson::dom::parser> large;
    simdjson::dom::parser &reader = body.size() <= kept ? everyday : large.emplace();
    const simdjson::padded_string padded(body.constData(), size_t(body.size()));
    const auto document = reader.parse(padded);
    if (document.error() != simdjson::SUCCESS || hasByteOrderMarkKey(document.value_unsafe()))
        return std::nullopt;
    // Qt's reader builds the same values several times faster than inserting them one
    // by one; what it gets wrong (a U+FEFF starting a text) needs those bytes in the body.
    if (!body.contains(byteOrderMark)) {
        QJsonParseError error;
        const QJsonDocument qt = QJsonDocument::fromJson(body, &error);
        if (error.error == QJsonParseError::NoError && qt.isObject())
            return qt.object();
        if (error.error == QJsonParseError::NoError && qt.isArray())
            return qt.array();
    }
    return toQt(document.value_unsafe());
}

namespace {

std::optional<ApiStatus> failedExchange(const platform::HttpExchange &exchange)
{
    const bool emptyCountsAsFailure = exchange.httpStatus != 204 && exchange.httpStatus != 205;
    if (exchange.transportError || (exchange.body.isEmpty() && emptyCountsAsFailure))
        return ApiStatus{false, QString::fromUtf16(codes::clientFailure), transportFailureText(),
                         std::nullopt};
    return std::nullopt;
}

ApiStatus statusOf(std::optional<QJsonValue> json)
{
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
        return {false, QString::fromUtf16(codes::clientFailure), unknownErrorText(),
                std::move(json)};

    const QString returnCode = code.toString();
    return {returnCode == QLatin1String("00"), returnCode, message.toString(), std::move(json)};
}

namespace od = simdjson::ondemand;

bool startsWithByteOrderMark(std::string_view key)
{
    return key.starts_with(byteOrderMark);
}

// Walks a value to its end, checking everything on the way; with `out`, also builds
// it for Qt. Any error, including one this reader is not sure of (an integer beyond
// 64 bits), sends the reply to the full reader, which has the last word.
simdjson::error_code walk(od::value value, QJsonValue *out, int depth = 0)
{
    // Nearly as deep as the full reader goes; deeper is its to judge.
    if (depth > int(simdjson::DEFAULT_MAX_DEPTH) - 8)
        return simdjson::DEPTH_ERROR;
    od::json_type type;
    if (auto error = value.type().get(type))
        return error;
    switch (type) {
    case od::json_type::object: {
        od::object object;
        if (auto error = value.get_object().get(object))
            return error;
        QJsonObject built;
        for (auto member : object) {
            od::field field;
            std::string_view key;
            od::value inner;
            if (auto error = std::move(member).get(field))
                return error;
            if (auto error = field.unescaped_key().get(key))
                return error;
            if (startsWithByteOrderMark(key))
                return simdjson::TAPE_ERROR;
            inner = field.value();
            QJsonValue builtInner;
            if (auto error = walk(inner, out ? &builtInner : nullptr, depth + 1))
                return error;
            if (out)
                built.insert(qtString(key), builtInner);
        }
        if (out)
            *out = built;
        return simdjson::SUCCESS;
    }
    case od::json_type::array: {
        od::array array;
        if (auto error = value.get_array().get(array))
            return error;
        QJsonArray built;
        for (auto item : array) {
            od::value inner;
            if (auto error = std::move(item).get(inner))
                return error;
            QJsonValue builtInner;
            if (auto error = walk(inner, out ? &builtInner : nullptr, depth + 1))
                return error;
            if (out)
                built.append(builtInner);
        }
        if (out)
            *out = built;
        return simdjson::SUCCESS;
    }
    case od::json_type::string: {
        std::string_view text;
        if (auto error = value.get_string().get(text))
            return error;
        if (out)
            *out = qtString(text);
        return simdjson::SUCCESS;
    }
    case od::json_type::number: {
        // Exponents at the edge of a double, and more digits than a 64-bit integer holds,
        // are judged differently by this reader and the full one (it read
        // 44444444444444444444.4 as 0): the full one decides for every such number.
        const std::string_view raw = value.raw_json_token();
        if (raw.find_first_of("eE") != std::string_view::npos ||
            std::count_if(raw.begin(), raw.end(), [](char c) { return c >= '0' && c <= '9'; }) > 18)
            return simdjson::NUMBER_ERROR;
        od::number number;
        if (auto error = value.get_number().get(number))
            return error;
        if (out) {
            if (number.is_int64())
                *out = QJsonValue(qint64(number.get_int64()));
            else
                *out = number.as_double();
        }
        return simdjson::SUCCESS;
    }
    case od::json_type::boolean: {
        bool flag = false;
        if (auto error = value.get_bool().get(flag))
            return error;
        if (out)
            *out = flag;
        return simdjson::SUCCESS;
    }
    case od::json_type::null: {
        bool isNull = false;
        if (auto error = value.is_null().get(isNull))
            return error;
        if (!isNull)
            return simdjson::N_ATOM_ERROR;
        if (out)
            *out = QJsonValue(QJsonValue::Null);
        return simdjson::SUCCESS;
    }
    }
    return simdjson::INCORRECT_TYPE;
}

// A key without escapes is read where it stands, as text is below: unescaping copies
// every key of a long list into the parser's own buffer, which then grows with the list.
simdjson::error_code keyOf(od::field &field, std::string_view &key)
{
    const char *raw = field.key().raw();
    const char *end = raw;
    while (*end != '"' && *end != '\\')
        ++end;
    if (*end == '"') {
        key = std::string_view(raw, size_t(end - raw));
        return simdjson::SUCCESS;
    }
    return field.unescaped_key().get(key);
}

simdjson::error_code readEntry(od::value value, std::vector<ReplyField> &fields)
{
    fields.clear();
    od::json_type type;
    if (auto error = value.type().get(type))
        return error;
    if (type != od::json_type::object)
        return walk(value, nullptr, 2);
    od::object object;
    if (auto error = value.get_object().get(object))
        return error;
    for (auto member : object) {
        od::field field;
        ReplyField read;
        od::value inner;
        od::json_type innerType;
        if (auto error = std::move(member).get(field))
            return error;
        if (auto error = keyOf(field, read.key))
            return error;
        if (startsWithByteOrderMark(read.key))
            return simdjson::TAPE_ERROR;
        inner = field.value();
        if (auto error = inner.type().get(innerType))
            return error;
        if (innerType == od::json_type::string) {
            // Text without escapes is read where it stands: the reply's bytes were
            // checked as UTF-8 and for raw control characters before any value is read.
            std::string_view raw = inner.raw_json_token();
            while (!raw.empty() && raw.back() != '"')
                raw.remove_suffix(1);
            if (raw.size() >= 2 && raw.find('\\') == std::string_view::npos) {
                // Taken as read: a value left unread is skipped by counting brackets,
                // which lets junk after it through ("a":"x":[[]]) where the full
                // reader refuses.
                od::raw_json_string taken;
                if (auto error = inner.get_raw_json_string().get(taken))
                    return error;
                read.text = raw.substr(1, raw.size() - 2);
            } else {
                std::string_view text;
                if (auto error = inner.get_string().get(text))
                    return error;
                read.text = text;
            }
        } else if (auto error = walk(inner, nullptr, 3)) {
            return error;
        }
        fields.push_back(read);
    }
    return simdjson::SUCCESS;
}

// The one pass: every value checked, the list's entries handed over as they are read,
// the rest built for Qt. Nothing when anything is off.
std::optional<QJsonObject> readWithList(const QByteArray &body, const ReplyListReading &reading)
{
    // A parser of its own, so that nothing it allocated outlives the reply.
    od::parser parser;
    std::optional<simdjson::padded_string> copy;
    simdjson::padded_string_view input;
    if (size_t(body.capacity() - body.size()) >= simdjson::SIMDJSON_PADDING) {
        input = simdjson::padded_string_view(body.constData(), size_t(body.size()),
                                             size_t(body.capacity()));
    } else {
        copy.emplace(body.constData(), size_t(body.size()));
        input = *copy;
    }
    od::document document;
    od::object top;
    if (parser.iterate(input).get(document) || document.get_object().get(top))
        return std::nullopt;
    QJsonObject rest;
    std::vector<ReplyField> fields;
    for (auto member : top) {
        od::field field;
        std::string_view key;
        od::value value;
        if (std::move(member).get(field) || field.unescaped_key().get(key) ||
            startsWithByteOrderMark(key))
            return std::nullopt;
        value = field.value();
        if (key != reading.key) {
            QJsonValue built;
            if (walk(value, &built, 1))
                return std::nullopt;
            rest.insert(qtString(key), built);
            continue;
        }
        // The last of repeated keys counts, as with the full reader.
        if (reading.restart)
            reading.restart();
        od::json_type type;
        if (value.type().get(type))
            return std::nullopt;
        if (type != od::json_type::array) {
            if (walk(value, nullptr, 1))
                return std::nullopt;
            continue;
        }
        od::array entries;
        if (value.get_array().get(entries))
            return std::nullopt;
        for (auto item : entries) {
            od::value entry;
            if (std::move(item).get(entry) || readEntry(entry, fields))
                return std::nullopt;
            if (reading.entry)
                reading.entry(fields);
        }
    }
    // Past the object there must be nothing.
    if (document.current_location().error() != simdjson::OUT_OF_BOUNDS)
        return std::nullopt;
    return rest;
}

} // namespace

ApiStatus interpretReply(const platform::HttpExchange &exchange)
{
    if (auto failed = failedExchange(exchange))
        return *failed;
    return statusOf(parseJson(exchange.body));
}

ApiStatus interpretReply(const platform::HttpExchange &exchange, const ReplyListReading &reading)
{
    if (auto failed = failedExchange(exchange))
        return *failed;
    if (std::optional<QJsonObject> rest = readWithList(exchange.body, reading))
        return statusOf(QJsonValue(*rest));

    // Not a plain object, or something the one pass is unsure of: the full reader
    // decides, and the list comes out of its tree.
    if (reading.restart)
        reading.restart();
    ApiStatus status = statusOf(parseJson(exchange.body));
    if (!status.returnJson || !status.returnJson->isObject())
        return status;
    QJsonObject object = status.returnJson->toObject();
    const QString key = qtString(reading.key);
    const QJsonArray entries = object.value(key).toArray();
    object.remove(key);
    status.returnJson = object;
    std::vector<QByteArray> texts;
    std::vector<ReplyField> fields;
    for (const QJsonValue &entry : entries) {
        const QJsonObject members = entry.toObject();
        texts.clear();
        fields.clear();
        texts.reserve(size_t(members.size()) * 2);
        for (auto it = members.begin(); it != members.end(); ++it) {
            const QByteArray &name = texts.emplace_back(it.key().toUtf8());
            ReplyField field{std::string_view(name.constData(), size_t(name.size())), {}};
            if (it->isString()) {
                const QByteArray &text = texts.emplace_back(it->toString().toUtf8());
                field.text = std::string_view(text.constData(), size_t(text.size()));
            }
            fields.push_back(field);
        }
        if (reading.entry)
            reading.entry(fields);
    }
    return status;
}

} // namespace kova::gateway
