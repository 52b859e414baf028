// Message board: boards, paged messages, replies, photos stored as files.
#include "GatewayService.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QSqlQuery>
#include <QTimeZone>
#include <QUuid>

namespace kova::gw {

namespace {

// The number of messages on one page of boardMsgList; replies are not paged.
constexpr int messagePageSize = 10;
// This is compared with QString::size, so the limit counts UTF-16 code units.
constexpr qsizetype maxPostLength = 2000;
// This limit applies to the decoded bytes and is checked before any JPEG header is parsed.
constexpr qsizetype maxPhotoBytes = 8 * 1024 * 1024;
// A phone's photo, reduced before posting, is far below these.
constexpr int maxPhotoSide = 8000;
// Checked alongside the side limit: 6000×4000 is exactly 24,000,000 pixels and passes, while
// 6000×4001 is refused.
constexpr qint64 maxPhotoPixels = 24'000'000;
// "90": no (more) data, which the client takes as the last page.
const QString noMoreData = QStringLiteral("90");

// Width and height from the frame header of a baseline or progressive JPEG.
std::optional<QSize> jpegSize(const QByteArray &data)
{
    const auto byte = [&data](qsizetype i) { return quint8(data.at(i)); };
    // The data must begin with the start-of-image marker FF D8, and scanning starts just after it,
    // at offset 2.
    if (data.size() < 4 || byte(0) != 0xFF || byte(1) != 0xD8)
        return std::nullopt;
    qsizetype i = 2;
    // The condition i + 9 < size keeps every read, up to byte i + 8 where the frame's width ends,
    // inside the data.
    while (i + 9 < data.size()) {
        if (byte(i) != 0xFF)
            return std::nullopt;
        const quint8 marker = byte(i + 1);
        if (marker == 0xFF) {
            ++i; // fill byte
            continue;
        }
        // The segment length is big-endian and counts its own two bytes, so the next marker sits
        // at i + 2 + length. A length below 2 cannot be valid and ends the scan.
        const int length = (byte(i + 2) << 8) | byte(i + 3);
        // Start-of-frame markers are C0 to CF, except C4, C8 and CC, which the JPEG standard uses
        // for other segments.
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            // The length is followed by a precision byte, then height and width, each big-endian.
            // For example, FF C0 00 11 08 01 E0 02 80 gives height 480 and width 640.
            const int height = (byte(i + 5) << 8) | byte(i + 6);
            const int width = (byte(i + 7) << 8) | byte(i + 8);
            if (width <= 0 || height <= 0)
                return std::nullopt;
            return QSize(width, height);
        }
        if (length < 2)
            return std::nullopt;
        i += 2 + length;
    }
    return std::nullopt;
}

// Ends with its end-of-image marker (a cut-off upload does not) and decodes: read at an
// eighth of its size, which the JPEG decoder does without building the full picture.
bool decodesWhole(const QByteArray &data, QSize size)
{
    if (!data.endsWith(QByteArray("\xFF\xD9", 2)))
        return false;
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "jpeg");
    // For example, 4000×3000 is read at 500×375, and qMax keeps each side at least 1 for tiny
    // pictures.
    reader.setScaledSize(QSize(qMax(1, size.width() / 8), qMax(1, size.height() / 8)));
    return !reader.read().isNull();
}

// Adds eight hours and formats the result as UTC, so the text shows UTC+8 wall time: 0 ms gives
// "1970/01/01 08:00".
QString postTime(qint64 ms)
{
    return QDateTime::fromMSecsSinceEpoch(ms + 8 * 3600 * 1000, QTimeZone::utc())
        .toString(QStringLiteral("yyyy/MM/dd HH:mm"));
}

// notice_members can hold several rows for one user. Grouping by user_id with MIN keeps one row
// per user, so the join does not repeat a message.
const QString authorJoin =
    QStringLiteral("LEFT JOIN users u ON u.user_id = m.user_id "
                   "LEFT JOIN (SELECT user_id, MIN(nachn || vorna) AS name, MIN(gender) AS gender "
                   "FROM notice_members GROUP BY user_id) n ON n.user_id = m.user_id");
// The author name falls back from display_name to the notice_members name and then to the bare
// user_id; the gender falls back to an empty string.
const QString authorColumns =
    QStringLiteral("COALESCE(u.display_name, n.name, m.user_id), COALESCE(u.gender, n.gender, '')");

} // namespace

// Checks a Base64 JPEG and writes it into the photos folder under m_dataDir, returning the new
// file name. Empty input returns an empty name and leaves error untouched, which means no photo.
// Each rejection sets error and returns an empty name.
QString GatewayService::storePhoto(const QString &base64, QString *error)
{
    if (base64.isEmpty())
        return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty()) {
        *error = QStringLiteral("照片不是有效的 Base64 文字");
        return {};
    }
    // Checks run cheapest first: byte size, then header dimensions, then a decode. A decode is
    // therefore reached only by pictures within both limits.
    if (decoded.decoded.size() > maxPhotoBytes) {
        *error = QStringLiteral("照片過大");
        return {};
    }
    const auto size = jpegSize(decoded.decoded);
    if (!size) {
        *error = QStringLiteral("照片不是 JPEG 圖檔");
        return {};
    }
    if (size->width() > maxPhotoSide || size->height() > maxPhotoSide ||
        qint64(size->width()) * size->height() > maxPhotoPixels) {
        *error = QStringLiteral("照片尺寸過大 (%1×%2)").arg(size->width()).arg(size->height());
        return {};
    }
    if (!decodesWhole(decoded.decoded, *size)) {
        *error = QStringLiteral("照片無法解碼或不完整");
        return {};
    }
    const QString dir = QDir(m_dataDir).filePath(QStringLiteral("photos"));
    // A new UUID written as 32 hex digits plus ".jpg" gives each upload its own file, so one
    // upload does not overwrite another.
    const QString name = QUuid::createUuid().toString(QUuid::Id128) + QStringLiteral(".jpg");
    QFile file(QDir(dir).filePath(name));
    if (!QDir().mkpath(dir) || !file.open(QIODevice::WriteOnly) ||
        file.write(decoded.decoded) != decoded.decoded.size()) {
        *error = QStringLiteral("照片儲存失敗");
        return {};
    }
    return name;
}

// Reads and checks the fields shared by messages and replies. The text checks run before
// storePhoto, so refused text writes no file, and emptyContentText is the refusal given for blank
// content.
GatewayService::StoredPost GatewayService::takePost(const Params &p,
                                                    const QString &emptyContentText)
{
    StoredPost post;
    post.userId = p.required(QStringLiteral("userID"));
    post.content = p.required(QStringLiteral("postContent"));
    const QString photo = p.required(QStringLiteral("postPhoto"));
    userRow(post.userId);
    if (post.content.trimmed().isEmpty())
        throw ApiFailure{code::refused, emptyContentText};
    if (post.content.size() > maxPostLength)
        throw ApiFailure{code::badParameter,
                         QStringLiteral("內容超過 %1 個字元").arg(maxPostLength)};
    QString error;
    post.photo = storePhoto(photo, &error);
    // Failure is detected through the error string, not the returned name, because an empty name
    // also means that no photo was sent.
    if (!error.isEmpty())
        throw ApiFailure{code::badParameter, error};
    if (!post.photo.isEmpty())
        post.photoSize = *jpegSize(QByteArray::fromBase64(photo.toLatin1()));
    return post;
}

// Turns one row with the column order listed below into the JSON a client shows. A negative
// replyTotal marks a reply, which gets neither replyTotal nor replyList.
QJsonObject GatewayService::postObject(const QSqlQuery &row, const QJsonArray &replies,
                                       int replyTotal) const
{
    // Columns: id, row, user_id, content, photo, created_ms, author, gender, width, height.
    const QString photo = row.value(4).toString();
    QJsonObject post{
        {QStringLiteral("msgID"), row.value(0).toString()},
        {QStringLiteral("row"), row.value(1).toLongLong()},
        {QStringLiteral("userName"), row.value(6).toString()},
        {QStringLiteral("gender"), row.value(7).toString()},
        {QStringLiteral("headshot"),
         m_headshots.contains(row.value(2).toString())
             ? m_baseUrl + QStringLiteral("/photos/") + m_headshots.value(row.value(2).toString())
             : QString()},
        {QStringLiteral("postTime"), postTime(row.value(5).toLongLong())},
        {QStringLiteral("postContent"), row.value(3).toString()},
        {QStringLiteral("photoURL"),
         photo.isEmpty() ? QString() : m_baseUrl + QStringLiteral("/photos/") + photo},
        {QStringLiteral("postWidth"), photo.isEmpty() ? 0 : row.value(8).toInt()},
        {QStringLiteral("postHeight"), photo.isEmpty() ? 0 : row.value(9).toInt()},
        {QStringLiteral("createUser"), row.value(2).toString()}};
    if (replyTotal >= 0) {
        post.insert(QStringLiteral("replyTotal"), replyTotal);
        post.insert(QStringLiteral("replyList"), replies);
    }
    return post;
}

// Returns the live replies of one message: newest first for the message list, oldest first for the
// conversation view.
QJsonArray GatewayService::replies(const QString &msgId, bool newestFirst)
{
    QSqlQuery q =
        run(QStringLiteral("SELECT m.remsg_id, m.row_id, m.user_id, m.content, m.photo, "
                           "m.created_ms, %1, m.photo_w, m.photo_h FROM board_replies m %2 "
                           "WHERE m.msg_id = ? AND m.deleted = 0 ORDER BY m.row_id %3")
                .arg(authorColumns, authorJoin,
                     newestFirst ? QStringLiteral("DESC") : QStringLiteral("ASC")),
            {msgId});
    QJsonArray list;
    while (q.next()) {
        QJsonObject reply = postObject(q, {}, -1);
        // Because postObject reads column 0 as msgID, a reply carries its remsg_id under both
        // msgID and remsgID.
        reply.insert(QStringLiteral("remsgID"), q.value(0).toString());
        list.append(reply);
    }
    return list;
}

// A board with an empty vkorg is open to every organisation; any other board must match the
// caller's vkorg.
void GatewayService::requireBoard(const Caller &caller, const QString &boardId)
{
    // Boards of another sales organisation are not shown to exist.
    if (!run(QStringLiteral(
                 "SELECT 1 FROM boards WHERE board_id = ? AND (vkorg = '' OR vkorg = ?)"),
             {boardId, caller.vkorg})
             .next())
        throw ApiFailure{code::refused, QStringLiteral("留言板不存在: %1").arg(boardId)};
}

QJsonObject GatewayService::boardsList(const Params &p)
{
    const QString userId = p.optional(QStringLiteral("userID"));
    // With no userID or an unknown one, the subquery gives NULL, which equals nothing. Only boards
    // with an empty vkorg are then listed.
    QSqlQuery q = run(QStringLiteral("SELECT board_id, board_name, description FROM boards "
                                     "WHERE vkorg = '' OR vkorg = (SELECT vkorg FROM users WHERE "
                                     "user_id = ?) ORDER BY sort, board_id"),
                      {userId});
    QJsonArray list;
    while (q.next())
        list.append(QJsonObject{{QStringLiteral("boardID"), q.value(0).toString()},
                                {QStringLiteral("boardName"), q.value(1).toString()},
                                {QStringLiteral("boardDesc"), q.value(2).toString()}});
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("boardList"), list}});
}

// A startRow of 0 asks for the newest page; any other value asks for messages with a row_id below
// it.
QJsonObject GatewayService::boardMsgList(const Params &p)
{
    const QString boardId = p.required(QStringLiteral("boardID"));
    const QString startRow = p.required(QStringLiteral("startRow"));
    bool ok = false;
    const qint64 start = startRow.toLongLong(&ok);
    // Text that is not a number, and negative values, are refused before the board is checked.
    if (!ok || start < 0)
        throw ApiFailure{code::badParameter, QStringLiteral("參數格式錯誤: startRow")};
    requireBoard(sessionCaller(p), boardId);
    // Newest first; "row" is the message's place in the board's history, so a page
    // continues below the last one shown even while new messages arrive.
    QSqlQuery q =
        run(QStringLiteral("SELECT m.msg_id, m.row_id, m.user_id, m.content, m.photo, "
                           "m.created_ms, %1, m.photo_w, m.photo_h FROM board_messages m %2 "
                           "WHERE m.board_id = ? AND m.deleted = 0 AND (? = 0 OR m.row_id < ?) "
                           "ORDER BY m.row_id DESC LIMIT ?")
                .arg(authorColumns, authorJoin),
            {boardId, start, start, messagePageSize});
    // Worked example with rows 1 to 25: startRow 0 returns rows 25 to 16. Sending 16 returns 15 to
    // 6, sending 6 returns 5 to 1, and sending 1 returns nothing.
    QJsonArray list;
    while (q.next()) {
        // Each message carries all of its replies, newest first, and replyTotal is their count.
        const QJsonArray replyList = replies(q.value(0).toString(), true);
        list.append(postObject(q, replyList, int(replyList.size())));
    }
    // An empty page is answered with code 90 instead of okReply, and the client reads this as the
    // end of the list.
    if (list.isEmpty())
        return {{QStringLiteral("returnCode"), noMoreData},
                {QStringLiteral("returnMsg"), QStringLiteral("沒有更多留言")},
                {QStringLiteral("boardMsgList"), list}};
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("boardMsgList"), list}});
}

// Checks the board first, then the post, which may already write the photo file, and only then
// draws the next board number.
QJsonObject GatewayService::addBoardMsg(const Params &p)
{
    const QString boardId = p.required(QStringLiteral("boardID"));
    requireBoard(caller(p), boardId);
    const StoredPost post = takePost(p, QStringLiteral("請輸入留言內容"));
    // The number gets at least four digits: 7 becomes "M0007" and 12345 stays "M12345".
    const QString id = QStringLiteral("M%1").arg(nextNumber(QStringLiteral("board")).toLongLong(),
                                                 4, 10, QLatin1Char('0'));
    run(QStringLiteral(
            "INSERT INTO board_messages (msg_id, board_id, user_id, content, photo, photo_w, "
            "photo_h, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, boardId, post.userId, post.content, post.photo, post.photoSize.width(),
         post.photoSize.height(), QDateTime::currentMSecsSinceEpoch()});
    return okReply(QStringLiteral("留言已新增"), {{QStringLiteral("msgID"), id}});
}

// Only the author can delete a message. The message is flagged rather than removed, and its
// replies are flagged with it.
QJsonObject GatewayService::deleteBoardMsg(const Params &p)
{
    const QString msgId = p.required(QStringLiteral("msgID"));
    const QString userId = p.required(QStringLiteral("userID"));
    QSqlQuery q =
        run(QStringLiteral("SELECT user_id FROM board_messages WHERE msg_id = ? AND deleted = 0"),
            {msgId});
    if (!q.next())
        throw ApiFailure{code::refused, QStringLiteral("留言不存在: %1").arg(msgId)};
    if (q.value(0).toString() != userId)
        throw ApiFailure{code::refused, QStringLiteral("只能刪除自己的留言")};
    run(QStringLiteral("UPDATE board_messages SET deleted = 1 WHERE msg_id = ?"), {msgId});
    run(QStringLiteral("UPDATE board_replies SET deleted = 1 WHERE msg_id = ?"), {msgId});
    return okReply(QStringLiteral("留言已刪除"));
}

QJsonObject GatewayService::boardReplyMsgList(const Params &p)
{
    const QString msgId = p.required(QStringLiteral("msgID"));
    const Caller user = sessionCaller(p);
    QSqlQuery message =
        run(QStringLiteral("SELECT board_id FROM board_messages WHERE msg_id = ? AND deleted = 0"),
            {msgId});
    // Messages of another sales organisation's board are not shown to exist.
    if (!message.next())
        throw ApiFailure{code::refused, QStringLiteral("留言不存在: %1").arg(msgId)};
    // A board of another organisation is reported with the same text as a missing message, so the
    // two cases look alike to the caller.
    try {
        requireBoard(user, message.value(0).toString());
    } catch (const ApiFailure &) {
        throw ApiFailure{code::refused, QStringLiteral("留言不存在: %1").arg(msgId)};
    }
    const QJsonArray list = replies(msgId, false); // the conversation in order
    // An empty conversation is also answered with code 90.
    if (list.isEmpty())
        return {{QStringLiteral("returnCode"), noMoreData},
                {QStringLiteral("returnMsg"), QStringLiteral("尚未有回覆")},
                {QStringLiteral("boardReplyMsgList"), list}};
    return okReply(QStringLiteral("查詢成功"), {{QStringLiteral("boardReplyMsgList"), list}});
}

// Follows the same order as addBoardMsg: look up the message, check its board, check the post,
// then draw the next reply number, e.g. "R0007".
QJsonObject GatewayService::addBoardReplyMsg(const Params &p)
{
    const QString msgId = p.required(QStringLiteral("msgID"));
    QSqlQuery message =
        run(QStringLiteral("SELECT board_id FROM board_messages WHERE msg_id = ? AND deleted = 0"),
            {msgId});
    if (!message.next())
        throw ApiFailure{code::refused, QStringLiteral("留言不存在: %1").arg(msgId)};
    requireBoard(caller(p), message.value(0).toString());
    const StoredPost post = takePost(p, QStringLiteral("請輸入回覆內容"));
    const QString id = QStringLiteral("R%1").arg(nextNumber(QStringLiteral("reply")).toLongLong(),
                                                 4, 10, QLatin1Char('0'));
    run(QStringLiteral(
            "INSERT INTO board_replies (remsg_id, msg_id, user_id, content, photo, photo_w, "
            "photo_h, created_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {id, msgId, post.userId, post.content, post.photo, post.photoSize.width(),
         post.photoSize.height(), QDateTime::currentMSecsSinceEpoch()});
    return okReply(QStringLiteral("回覆已新增"), {{QStringLiteral("remsgID"), id}});
}

// Flags only this reply, and follows the same author rule as deleteBoardMsg.
QJsonObject GatewayService::deleteBoardReplyMsg(const Params &p)
{
    const QString replyId = p.required(QStringLiteral("remsgID"));
    const QString userId = p.required(QStringLiteral("userID"));
    QSqlQuery q =
        run(QStringLiteral("SELECT user_id FROM board_replies WHERE remsg_id = ? AND deleted = 0"),
            {replyId});
    if (!q.next())
        throw ApiFailure{code::refused, QStringLiteral("回覆不存在: %1").arg(replyId)};
    if (q.value(0).toString() != userId)
        throw ApiFailure{code::refused, QStringLiteral("只能刪除自己的回覆")};
    run(QStringLiteral("UPDATE board_replies SET deleted = 1 WHERE remsg_id = ?"), {replyId});
    return okReply(QStringLiteral("回覆已刪除"));
}

} // namespace kova::gw
