// The desktop keyring path for real: run by CTest inside its own D-Bus session with
// an unlocked gnome-keyring (see run_in_keyring.sh).
#include "platform/KeychainSecureStore.h"

#include <QTest>

using kova::platform::KeychainSecureStore;

class TestKeychainStore : public QObject
{
    Q_OBJECT

private slots:
    void writesReadsAndDeletesThroughTheKeyring();
    void chosenWhenAKeyringRuns();
};

void TestKeychainStore::writesReadsAndDeletesThroughTheKeyring()
{
    const QString account = QStringLiteral("com.kova.order.test");
    const QStringList services{"userId", "userName", "pushToken"};
    {
        auto store = KeychainSecureStore::open(account, services);
        QVERIFY2(store, "no keyring answered");
        QCOMPARE(store->value("userId"), std::nullopt);
        store->setValue("userId", QString("U0001"));
        store->setValue("userName", QString("王小明"));
        store->setValue("pushToken", QString("TOKEN-1"));
        QCOMPARE(store->value("userName"), std::optional<QString>("王小明"));
        store->flush();
    }
    {
        // A new process would see what the keyring kept.
        auto store = KeychainSecureStore::open(account, services);
        QVERIFY(store);
        QCOMPARE(store->value("userId"), std::optional<QString>("U0001"));
        QCOMPARE(store->value("userName"), std::optional<QString>("王小明"));
        store->setValue("userName", std::nullopt);
        store->setValue("pushToken", QString()); // empty deletes too
        store->flush();
    }
    auto store = KeychainSecureStore::open(account, services);
    QVERIFY(store);
    QCOMPARE(store->value("userName"), std::nullopt);
    QCOMPARE(store->value("pushToken"), std::nullopt);
    QCOMPARE(store->value("userId"), std::optional<QString>("U0001"));
}

void TestKeychainStore::chosenWhenAKeyringRuns()
{
    const QString account = QStringLiteral("com.kova.order.test2");
    auto store = kova::platform::openCredentialStore(account);
    QVERIFY(store->describe().contains("keyring"));
    // Every entry the app keeps comes back at the next start, the push service's
    // device token too (a new one each start would lose the registration).
    store->setValue("deviceToken", QString("0AFF"));
    store->setValue("pushToken", QString("0AFF"));
    static_cast<KeychainSecureStore *>(store.get())->flush();
    store = kova::platform::openCredentialStore(account);
    QCOMPARE(store->value("deviceToken"), std::optional<QString>("0AFF"));
    QCOMPARE(store->value("pushToken"), std::optional<QString>("0AFF"));
}

QTEST_GUILESS_MAIN(TestKeychainStore)
#include "tst_keychain_store.moc"
