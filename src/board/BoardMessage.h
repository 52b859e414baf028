#pragma once

#include <QJsonObject>
#include <QString>

// Messages and replies stay in the JSON form of the replies; these read them.
namespace kova::board {

// Keys of a message (and of a reply, which has the same form).
namespace key {
inline constexpr QLatin1StringView msgId{"msgID"};
inline constexpr QLatin1StringView remsgId{"remsgID"};
inline constexpr QLatin1StringView row{"row"};
inline constexpr QLatin1StringView userName{"userName"};
inline constexpr QLatin1StringView gender{"gender"};
inline constexpr QLatin1StringView headshot{"headshot"};
inline constexpr QLatin1StringView postTime{"postTime"};
inline constexpr QLatin1StringView postContent{"postContent"};
inline constexpr QLatin1StringView photoUrl{"photoURL"};
inline constexpr QLatin1StringView postWidth{"postWidth"};
inline constexpr QLatin1StringView postHeight{"postHeight"};
inline constexpr QLatin1StringView createUser{"createUser"};
inline constexpr QLatin1StringView replyTotal{"replyTotal"};
inline constexpr QLatin1StringView replyList{"replyList"};
} // namespace key

// A value as text: a string as it is, a whole number without a fraction ("row" 20 is
// "20"); anything else the empty text.
QString textOf(const QJsonObject &message, QLatin1StringView key);

// The default portrait's name: "user_female" for "F", else "user_male".
QString defaultPortrait(const QJsonObject &message);

// Height of the photo in a cell `cellWidth` wide: the cell less its 16-point margins,
// at the photo's aspect ratio (at most three times as tall as wide); 0 when either size is
// not above 0.
double photoHeight(const QJsonObject &message, double cellWidth);

// The id a reply is deleted by: "remsgID", else "msgID" (the dev gateway sends both).
QString replyIdOf(const QJsonObject &reply);

} // namespace kova::board
