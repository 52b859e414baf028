// A customer-list reply as large as the biggest sales organisation's: Chinese
// business names, ten-digit numbers, addresses, made the same way in every run.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <random>

#include "model/JsonKeys.h"

namespace kova::bench {

namespace keys = kova::model::keys;

// Default size of the reply, so a benchmark can check that every generated customer was loaded.
inline constexpr int customerCount = 50000;

// Picks by taking the next draw modulo the list size, so the list must not be empty.
inline QString pick(std::mt19937 &rng, const QStringList &list)
{
    return list.at(int(rng() % quint32(list.size())));
}

// Each digit costs one draw from `rng`; a count of zero or less gives an empty string.
inline QString digits(std::mt19937 &rng, int count)
{
    QString s;
    for (int i = 0; i < count; ++i)
        s.append(QChar(u'0' + int(rng() % 10)));
    return s;
}

// Builds one compact JSON object with a success code and the array under "custList". The same
// count always yields the same bytes.
inline QByteArray customerListReply(int count = customerCount)
{
    const QStringList surnames{"陳", "林", "黃", "張", "李", "王", "吳", "劉", "蔡", "楊",
                               "許", "鄭", "謝", "郭", "洪", "曾", "邱", "廖", "賴", "周"};
    const QStringList givenChars{"志", "明", "建", "華", "國", "榮", "文", "雄", "俊", "宏",
                                 "信", "德", "家", "豪", "順", "興", "昌", "發", "誠", "富"};
    const QStringList businesses{"建材行",
                                 "營造有限公司",
                                 "工程行",
                                 "水泥製品股份有限公司",
                                 "預拌混凝土有限公司",
                                 "土木包工業",
                                 "實業有限公司",
                                 "建設股份有限公司"};
    const QStringList cities{"台北市", "新北市", "桃園市", "台中市", "台南市",
                             "高雄市", "基隆市", "新竹縣", "彰化縣", "屏東縣"};
    const QStringList roads{"中山路", "中正路",   "民生路", "建國路", "復興路",
                            "仁愛路", "和平東路", "三民路", "光復路", "成功路"};
    const QStringList sections{"", "一段", "二段", "三段"};

    // A fixed seed makes every run, and every child process, draw the same sequence.
    std::mt19937 rng(20260101);
    QJsonArray list;
    // Each field takes its draws in order, so adding, removing or moving a field changes every
    // value after it.
    for (int i = 0; i < count; ++i) {
        // The owner is a surname plus two given characters; the business name reuses its first
        // two.
        const QString owner = pick(rng, surnames) + pick(rng, givenChars) + pick(rng, givenChars);
        const QString city = pick(rng, cities);
        QJsonObject c;
        c.insert(keys::custID, QString::number(i + 1));
        // The customer number is "1" plus i+1 padded to nine digits: i = 0 gives "1000000001".
        c.insert(keys::kunnr, QStringLiteral("1%1").arg(i + 1, 9, 10, QChar(u'0')));
        c.insert(keys::name1, owner.left(2) + pick(rng, businesses));
        c.insert(keys::name2, rng() % 3 == 0 ? owner : QString());
        c.insert(keys::city1, city);
        c.insert(keys::stceg, digits(rng, 8));
        c.insert(keys::street, city + pick(rng, roads) + pick(rng, sections) +
                                   QString::number(1 + rng() % 400) + QStringLiteral("號"));
        // The area digit is 2 to 8, giving numbers such as "04-" followed by eight digits.
        c.insert(keys::telNumber, QStringLiteral("0%1-%2").arg(2 + rng() % 7).arg(digits(rng, 8)));
        c.insert(keys::telExtens, rng() % 4 == 0 ? digits(rng, 3) : QString());
        c.insert(keys::faxNumber, QStringLiteral("0%1-%2").arg(2 + rng() % 7).arg(digits(rng, 8)));
        c.insert(keys::faxExtens, QString());
        // About one customer in fifty gets the "X" mark.
        c.insert(keys::loevm, rng() % 50 == 0 ? QStringLiteral("X") : QString());
        // Zones run from "Z000" to "Z039", districts from "TW01" to "TW12".
        c.insert(keys::lzone, QStringLiteral("Z%1").arg(rng() % 40, 3, 10, QChar(u'0')));
        c.insert(keys::bzirk, QStringLiteral("TW%1").arg(1 + rng() % 12, 2, 10, QChar(u'0')));
        c.insert(keys::bukrs, QStringLiteral("1000"));
        c.insert(keys::vkorg, QStringLiteral("1100"));
        list.append(c);
    }
    const QJsonObject reply{{"returnCode", "00"}, {"returnMsg", "成功"}, {"custList", list}};
    return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

} // namespace kova::bench
