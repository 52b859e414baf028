// Searching the loaded customer list: a case-sensitive substring of the name or of the
// number, never of the two together, in list order, over texts read from a reply with
// escapes, non-ASCII and non-BMP characters.

#include "TestPlatform.h"
#include "context/CustomerIndex.h"
#include "context/CustomerService.h"
#include "gateway/ReplyInterpreter.h"

#include <QTest>

#include <memory>
#include <numeric>

using kova::context::CustomerIndex;
using kova::context::CustomerTable;

namespace {

// Eleven customers: more than eight times one candidate, so a search within one
// candidate takes the one-by-one path and a search within all the full pass.
const char reply[] = "{\"returnCode\":\"00\",\"returnMsg\":\"OK\",\"custList\":["
                     "{\"kunnr\":\"0000100001\",\"name1\":\"台北水泥\",\"city1\":\"台北市\"},"
                     "{\"name1\":\"新北市 建材\",\"kunnr\":\"0000100002\"},"
                     "{\"kunnr\":\"AB\",\"name1\":\"CD\"},"
                     "{\"kunnr\":\"X1\",\"name1\":\"Y\\ud83d\\ude00Z\"},"
                     "{\"kunnr\":\"K4\",\"name1\":\"\\u53f0\\u5317\\\"q\\\"\"},"
                     "{\"kunnr\":\"K5\",\"name1\":\"ab\",\"name2\":\"BC\"},"
                     "{\"kunnr\":\"K6\",\"name1\":\"\\ufffd\"},"
                     "{\"kunnr\":\"K7\",\"name1\":\"\\uffff end\"},"
                     "{\"kunnr\":\"K8\",\"name1\":\"Ünïcode\"},"
                     "{\"kunnr\":\"K9\",\"name1\":null},"
                     "{\"kunnr\":\"K10\",\"name1\":\"EF\"}]}";

std::shared_ptr<const CustomerIndex> loaded()
{
    auto table = std::make_shared<CustomerTable>();
    const auto status =
        kova::gateway::interpretReply(kova::test::ScriptedTransport::raw(reply),
                                      kova::context::CustomerService::customerListReading(table));
    if (!status.isSuccess)
        return nullptr;
    return std::make_shared<const CustomerIndex>(*table);
}

} // namespace

class TestCustomerSearch : public QObject
{
    Q_OBJECT

private slots:
    void matching_data();
    void matching();
};

void TestCustomerSearch::matching_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("empty: everyone") << QString() << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    QTest::newRow("CJK in two names") << u"台北"_qs << QList<int>{0, 4};
    QTest::newRow("one CJK character") << u"北"_qs << QList<int>{0, 1, 4};
    QTest::newRow("city is not searched") << u"台北市"_qs << QList<int>{};
    QTest::newRow("number prefix") << u"0000"_qs << QList<int>{0, 1};
    QTest::newRow("number then name") << u"BC"_qs << QList<int>{};
    QTest::newRow("name then next number") << u"DX"_qs << QList<int>{};
    QTest::newRow("name then next name") << u"CDY"_qs << QList<int>{};
    QTest::newRow("second name not searched") << u"B"_qs << QList<int>{2};
    QTest::newRow("case-sensitive upper") << u"AB"_qs << QList<int>{2};
    QTest::newRow("case-sensitive lower") << u"ab"_qs << QList<int>{5};
    QTest::newRow("non-BMP alone") << u"😀"_qs << QList<int>{3};
    QTest::newRow("non-BMP inside") << u"Y😀Z"_qs << QList<int>{3};
    QTest::newRow("unescaped quotes") << u"北\"q\""_qs << QList<int>{4};
    QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << QList<int>{};
    QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << QList<int>{};
    QTest::newRow("replacement character") << u"\uFFFD"_qs << QList<int>{6};
    QTest::newRow("U+FFFF") << u"\uFFFF end"_qs << QList<int>{7};
    QTest::newRow("Latin-1 accent") << u"Ünï"_qs << QList<int>{8};
    QTest::newRow("accent case") << u"ünï"_qs << QList<int>{};
    QTest::newRow("number inside number") << u"K1"_qs << QList<int>{10};
    QTest::newRow("name of one customer only") << u"EF"_qs << QList<int>{10};
    QTest::newRow("nobody") << u"zz"_qs << QList<int>{};
}

void TestCustomerSearch::matching()
{
    QFETCH(QString, query);
    QFETCH(QList<int>, expected);
    const auto index = loaded();
    QVERIFY(index);
    QCOMPARE(index->size(), 11);
    QCOMPARE(index->matching(query), expected);

    // Within every customer: the full pass, as for a query extending a broad one.
    QList<int> everyone(index->size());
    std::iota(everyone.begin(), everyone.end(), 0);
    QCOMPARE(index->matching(query, &everyone), expected);
    // Within each customer alone: the one-by-one path.
    for (int customer = 0; customer < index->size(); ++customer) {
        const QList<int> one{customer};
        const QList<int> found = index->matching(query, &one);
        QCOMPARE(found, expected.contains(customer) ? one : QList<int>{});
    }
}

QTEST_GUILESS_MAIN(TestCustomerSearch)
#include "tst_customer_search.moc"
