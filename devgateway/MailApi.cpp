// Order notice mails: kept in the outbox table and written as .eml files.
#include "GatewayService.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLocale>
#include <QSqlQuery>
#include <QUuid>

namespace kova::gw {

namespace {

constexpr qsizetype maxMailFieldLength = 200;
constexpr qsizetype maxRecipients = 50;

// Strings come back as they are, numbers with up to 12 significant digits (3 gives "3", 12.5 gives
// "12.5"); anything else gives an empty string, which callers treat as absent.
QString field(const QJsonObject &mail, const char *key)
{
    const QJsonValue v = mail.value(QLatin1String(key));
    return v.isString()   ? v.toString()
           : v.isDouble() ? QString::number(v.toDouble(), 'g', 12)
                          : QString();
}

// One MIME encoded-word in base64, so non-ASCII names and subjects survive in a header.
QByteArray encodedHeader(const QString &text)
{
    return "=?UTF-8?B?" + text.toUtf8().toBase64() + "?=";
}

QByteArray emlText(const QStringList &to, const QString &subject, const QString &body)
{
    // The C locale keeps day and month names in English whatever the system locale; the zone is
    // fixed at +0000 because the time is UTC.
    const QString date = QLocale::c().toString(QDateTime::currentDateTimeUtc(),
                                               QStringLiteral("ddd, dd MMM yyyy HH:mm:ss '+0000'"));
    QByteArray eml;
    eml += "From: " + encodedHeader(QStringLiteral("科瓦行動下單")) +
           " <noreply@kova-cement.com.tw>\r\n";
    eml += "To: " + to.join(QStringLiteral(", ")).toUtf8() + "\r\n";
    eml += "Subject: " + encodedHeader(subject) + "\r\n";
    eml += "Date: " + date.toUtf8() + "\r\n";
    eml += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces) +
           "@kova-gateway.local>\r\n";
    eml += "MIME-Version: 1.0\r\n";
    eml += "Content-Type: text/plain; charset=UTF-8\r\n";
    eml += "Content-Transfer-Encoding: base64\r\n\r\n";
    // Base64 is cut into 76-character lines: 120 bytes of text give 160 characters, written as
    // lines of 76, 76 and 8.
    const QByteArray encoded = body.toUtf8().toBase64();
    for (qsizetype i = 0; i < encoded.size(); i += 76)
        eml += encoded.mid(i, 76) + "\r\n";
    return eml;
}

} // namespace

QJsonObject GatewayService::sendMail(const Params &p)
{
    // Missing, non-array and empty lists are refused with their own messages before any work is
    // done.
    const QJsonValue listValue = p.value(QStringLiteral("sendMailList"));
    if (listValue.isUndefined())
        throw ApiFailure{code::badParameter, QStringLiteral("缺少參數: sendMailList")};
    if (!listValue.isArray())
        throw ApiFailure{code::badParameter,
                         QStringLiteral("參數格式錯誤: sendMailList (須為陣列)")};
    const QJsonArray list = listValue.toArray();
    if (list.isEmpty())
        throw ApiFailure{code::badParameter, QStringLiteral("sendMailList 沒有任何通知")};

    // An existing folder counts as success.
    const QString outboxDir = QDir(m_dataDir).filePath(QStringLiteral("outbox"));
    if (!QDir().mkpath(outboxDir))
        throw ApiFailure{code::internal, QStringLiteral("無法建立郵件匣")};

    // 1-based, naming the notice in every refusal.
    int index = 0;
    for (const QJsonValue &value : list) {
        ++index;
        if (!value.isObject())
            throw ApiFailure{code::badParameter, QStringLiteral("第 %1 筆通知格式錯誤").arg(index)};
        const QJsonObject mail = value.toObject();
        const QString vbeln = field(mail, "otVbeln");
        if (vbeln.isEmpty())
            throw ApiFailure{code::badParameter,
                             QStringLiteral("第 %1 筆通知缺少 otVbeln").arg(index)};
        const QString userId = field(mail, "userId");
        requireOrder(caller(userId), sapNumber(vbeln));
        // The length check counts UTF-16 units and covers the free-text fields put into the
        // message or the outbox row.
        for (const char *key : {"carNo", "remark", "kunweName", "kunwe", "matnrName", "kwmeng",
                                "userName", "vkorg", "orderSeq"}) {
            if (field(mail, key).size() > maxMailFieldLength)
                throw ApiFailure{code::badParameter,
                                 QStringLiteral("第 %1 筆通知的 %2 超過 %3 個字元")
                                     .arg(index)
                                     .arg(QLatin1String(key))
                                     .arg(maxMailFieldLength)};
        }
        // The limit counts raw entries, before invalid and duplicate addresses are skipped.
        if (mail.value(QStringLiteral("mailList")).toArray().size() > maxRecipients)
            throw ApiFailure{
                code::badParameter,
                QStringLiteral("第 %1 筆通知的收件人超過 %2 位").arg(index).arg(maxRecipients)};
        QSqlQuery order =
            run(QStringLiteral("SELECT o.kunnr, c.name1, o.arktx, o.kwmeng FROM orders o "
                               "JOIN customers c ON c.kunnr = o.kunnr WHERE o.vbeln = ?"),
                {sapNumber(vbeln)});
        // The join is inner, so an order without a customer row is refused as missing too.
        if (!order.next())
            throw ApiFailure{code::refused, QStringLiteral("訂單不存在: %1").arg(vbeln)};

        QJsonArray recipients;
        QStringList addresses;
        // Duplicates are compared exactly after trimming, so addresses differing only in case both
        // stay; both lists grow together, keeping one index per person.
        for (const QJsonValue &r : mail.value(QStringLiteral("mailList")).toArray()) {
            const QString address = field(r.toObject(), "mail").trimmed();
            if (!address.contains(QLatin1Char('@')) || addresses.contains(address))
                continue;
            addresses << address;
            recipients.append(QJsonObject{{QStringLiteral("userId"), field(r.toObject(), "userId")},
                                          {QStringLiteral("mail"), address}});
        }
        if (addresses.isEmpty()) {
            // Nobody chosen: the notice goes to the user who placed the order.
            QSqlQuery user =
                run(QStringLiteral("SELECT email FROM users WHERE user_id = ?"), {userId});
            if (user.next() && user.value(0).toString().contains(QLatin1Char('@'))) {
                addresses << user.value(0).toString();
                recipients.append(QJsonObject{{QStringLiteral("userId"), userId},
                                              {QStringLiteral("mail"), addresses.first()}});
            }
        }
        if (addresses.isEmpty())
            throw ApiFailure{code::refused, QStringLiteral("訂單 %1 的通知沒有收件人").arg(vbeln)};

        // A value sent with the notice wins; an empty one falls back to the stored order.
        const QString customer = field(mail, "kunweName").isEmpty() ? order.value(1).toString()
                                                                    : field(mail, "kunweName");
        const QString subject = QStringLiteral("【訂單通知】%1 %2").arg(sapNumber(vbeln), customer);
        const QString body =
            QStringLiteral("訂單編號：%1\n客戶：%2 (%3)\n品項：%4\n數量：%5\n車號：%6\n備註：%7\n"
                           "下單人員：%8\n銷售組織：%9\n")
                .arg(sapNumber(vbeln), customer,
                     field(mail, "kunwe").isEmpty() ? order.value(0).toString()
                                                    : field(mail, "kunwe"),
                     field(mail, "matnrName").isEmpty() ? order.value(2).toString()
                                                        : field(mail, "matnrName"),
                     field(mail, "kwmeng").isEmpty() ? order.value(3).toString()
                                                     : field(mail, "kwmeng"),
                     field(mail, "carNo"), field(mail, "remark"), field(mail, "userName"),
                     field(mail, "vkorg"));
        // One message per recipient, as a mail server would deliver them.
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // All messages of a notice share the same millisecond stamp; eight characters of a fresh
        // UUID keep the file names apart.
        for (qsizetype r = 0; r < addresses.size(); ++r) {
            const QString fileName = QStringLiteral("%1-%2-%3.eml")
                                         .arg(now)
                                         .arg(sapNumber(vbeln))
                                         .arg(QUuid::createUuid().toString(QUuid::Id128).left(8));
            QFile file(QDir(outboxDir).filePath(fileName));
            const QByteArray eml = emlText({addresses.at(r)}, subject, body);
            if (!file.open(QIODevice::WriteOnly) || file.write(eml) != eml.size())
                throw ApiFailure{code::internal, QStringLiteral("郵件寫入失敗")};
            // Each row holds only the recipient of its own file, taken from recipients at the same
            // index as the address.
            run(QStringLiteral(
                    "INSERT INTO outbox (created_ms, user_id, order_seq, ot_vbeln, recipients, "
                    "subject, body, eml_file) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                {now, userId, field(mail, "orderSeq"), sapNumber(vbeln),
                 QString::fromUtf8(
                     QJsonDocument(QJsonArray{recipients.at(r)}).toJson(QJsonDocument::Compact)),
                 subject, body, file.fileName()});
        }
    }
    // Counts notices in the request, not files written: one notice with three recipients counts
    // once.
    return okReply(QStringLiteral("已寄出 %1 封通知").arg(list.size()));
}

} // namespace kova::gw
