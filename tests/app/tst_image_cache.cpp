// Remote pictures through the views' network access: the gateway's CA is trusted, and
// a picture loaded once comes from the disk cache afterwards, with the gateway gone.
#include "GatewayProcess.h"
#include "platform/ImageCache.h"

#include <QImage>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using kova::test::GatewayProcess;

namespace {
struct Loaded
{
    QNetworkReply::NetworkError error = QNetworkReply::UnknownNetworkError;
    QByteArray body;
    bool fromCache = false;
};

Loaded load(QNetworkAccessManager &manager, const QUrl &url)
{
    QNetworkReply *reply = manager.get(QNetworkRequest(url));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    Loaded out;
    if (!finished.wait(20'000))
        return out;
    out.error = reply->error();
    out.body = reply->readAll();
    out.fromCache = reply->attribute(QNetworkRequest::SourceIsFromCacheAttribute).toBool();
    reply->deleteLater();
    return out;
}
} // namespace

class TestImageCache : public QObject
{
    Q_OBJECT

private slots:
    void secondLoadNeedsNoNetwork();
    void untrustedServerIsRefused();
};

void TestImageCache::secondLoadNeedsNoNetwork()
{
    QTemporaryDir cacheDir;
    std::optional<GatewayProcess> gateway(std::in_place);
    QVERIFY2(gateway->isRunning(), qPrintable(gateway->errorString()));
    QUrl photo;
    for (const QJsonValue &v :
         gateway->call("getBoardMsgList", {{"boardID", "B004"}, {"startRow", "0"}})
             .value("boardMsgList")
             .toArray())
        if (photo.isEmpty())
            photo = QUrl(v.toObject().value("photoURL").toString());
    QVERIFY(photo.isValid() && !photo.isEmpty());

    kova::app::ImageCache cache(cacheDir.path(), gateway->caCertificates());
    std::unique_ptr<QNetworkAccessManager> manager(cache.create(nullptr));
    const Loaded fresh = load(*manager, photo);
    QCOMPARE(fresh.error, QNetworkReply::NoError);
    QVERIFY(!fresh.fromCache);
    QVERIFY(!QImage::fromData(fresh.body).isNull());

    // The gateway is gone: the picture still shows, from the disk, in a new manager
    // as the engine makes one per thread.
    gateway.reset();
    std::unique_ptr<QNetworkAccessManager> again(cache.create(nullptr));
    const Loaded cached = load(*again, photo);
    QCOMPARE(cached.error, QNetworkReply::NoError);
    QVERIFY(cached.fromCache);
    QCOMPARE(cached.body, fresh.body);
}

void TestImageCache::untrustedServerIsRefused()
{
    QTemporaryDir cacheDir;
    GatewayProcess gateway;
    QVERIFY2(gateway.isRunning(), qPrintable(gateway.errorString()));
    kova::app::ImageCache cache(cacheDir.path(), {}); // the gateway's CA not given
    std::unique_ptr<QNetworkAccessManager> manager(cache.create(nullptr));
    const Loaded refused =
        load(*manager, gateway.gatewayUrl().resolved(QUrl("/photos/headshot-E10001.jpg")));
    QCOMPARE(refused.error, QNetworkReply::SslHandshakeFailedError);
}

QTEST_GUILESS_MAIN(TestImageCache)
#include "tst_image_cache.moc"
