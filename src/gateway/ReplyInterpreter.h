#pragma once

#include "ApiStatus.h"
#include "platform/HttpTransport.h"

#include <QByteArray>

#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace kova::gateway {

// Fixed failure texts, looked up in the translations before they are stored.
QString transportFailureText();
QString unparseableReplyText();
QString unknownErrorText();

// Strict RFC 8259 parse of a whole reply body into any JSON value, top-level
// scalars included. Nothing on failure: trailing garbage, "2.", bad escapes, raw
// control characters and invalid UTF-8 are all refused, and so is an object key that
// starts with U+FEFF, which Qt would silently drop.
std::optional<QJsonValue> parseJson(const QByteArray &body);

// Turns a finished exchange into the status every operation completes with.
ApiStatus interpretReply(const platform::HttpExchange &exchange);

// One member of a list entry: its key and, when the value is a string, the text
// (UTF-8, unescaped). Both only live during the call that hands them over.
struct ReplyField
{
    std::string_view key;
    std::optional<std::string_view> text;
};

// How to read the entries of one long list of a reply while the reply is checked, so
// that the entries are never held as a JSON tree next to the records made from them.
struct ReplyListReading
{
    // The top-level key of the list.
    std::string_view key;
    // The records made so far are void: the reply is read again, or names the list twice.
    std::function<void()> restart;
    // Each entry in order, with its members in the order sent; an entry that is not an
    // object has none.
    std::function<void(std::span<const ReplyField>)> entry;
};

// interpretReply for a reply carrying a long list: the same status, with the same
// verdict on malformed replies, except that `returnJson` lacks the list, whose entries
// went to `reading` instead (only when the reply was readable).
ApiStatus interpretReply(const platform::HttpExchange &exchange, const ReplyListReading &reading);

} // namespace kova::gateway
