#pragma once

#include "ApiStatus.h"
#include "platform/HttpTransport.h"

#include <QByteArray>
#include <optional>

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

} // namespace kova::gateway
