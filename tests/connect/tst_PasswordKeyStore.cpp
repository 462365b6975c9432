// The kept passwords where no key store answers (as in CI): a password
// written is told unavailable and kept for the session under its own key,
// forgetting it drops it, and no job waits for the bound.
#include "analyzer/connect/PasswordKeyStore.h"
#include "support/TestEnvironment.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QtTest>

using namespace quilvo;

namespace {

// Runs one job of store with the event loop running until it answers; the answers it gave by then.
template <typename Start> QList<PasswordKeyStore::Answer> Answers(PasswordKeyStore &store, Start start)
{
    QList<PasswordKeyStore::Answer> answers;
    start(store, [&answers](const PasswordKeyStore::Answer &answer) { answers.append(answer); });
    const int bound = int(std::chrono::milliseconds(PasswordKeyStore::kTimeout).count()) + 2000;
    static_cast<void>(QTest::qWaitFor([&answers] { return !answers.isEmpty(); }, bound));
    return answers;
}

} // namespace

class tst_PasswordKeyStore : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void keyNamesUserHostAndPort();
    void keptForTheSessionWithoutKeyStore();

private:
    test::TestEnvironment m_env;
};

void tst_PasswordKeyStore::initTestCase()
{
    // No key store of this machine's user is ever touched.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArray("unix:path=") + m_env.path().toUtf8() + "/no-bus");
}

void tst_PasswordKeyStore::keyNamesUserHostAndPort()
{
    ClickHouseEndpoint endpoint;
    endpoint.host = QStringLiteral("Logs.Example");
    endpoint.port = 18123;
    endpoint.user = QStringLiteral("loguser");
    endpoint.database = QStringLiteral("farm");
    endpoint.password = QStringLiteral("secret");
    // One password per account on a server, whatever the database; the host in any letter case.
    QCOMPARE(PasswordKeyStore::KeyOf(endpoint), QStringLiteral("loguser@logs.example:18123"));
}

void tst_PasswordKeyStore::keptForTheSessionWithoutKeyStore()
{
    using Outcome = PasswordKeyStore::Outcome;
    PasswordKeyStore store;
    const QString key = QStringLiteral("keeper@127.0.0.1:8123");
    const QString other = QStringLiteral("keeper@127.0.0.1:8124");
    QElapsedTimer clock;
    clock.start();

    auto written = Answers(store, [&](PasswordKeyStore &s, auto done) { s.write(key, QStringLiteral("pw 1"), done); });
    QCOMPARE(written.size(), 1);
    QCOMPARE(written[0].outcome, Outcome::Unavailable);
    QVERIFY(!written[0].detail.isEmpty());
    QVERIFY(!written[0].detail.contains(QStringLiteral("pw 1")));

    auto read = Answers(store, [&](PasswordKeyStore &s, auto done) { s.read(key, done); });
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0].outcome, Outcome::Session);
    QCOMPARE(read[0].password, QStringLiteral("pw 1"));

    auto unknown = Answers(store, [&](PasswordKeyStore &s, auto done) { s.read(other, done); });
    QCOMPARE(unknown.size(), 1);
    QVERIFY(unknown[0].password.isEmpty());

    auto forgotten = Answers(store, [&](PasswordKeyStore &s, auto done) { s.forget(key, done); });
    QCOMPARE(forgotten.size(), 1);
    auto after = Answers(store, [&](PasswordKeyStore &s, auto done) { s.read(key, done); });
    QCOMPARE(after.size(), 1);
    QVERIFY(after[0].outcome != Outcome::Session);
    QVERIFY(after[0].password.isEmpty());
    // No key store here answers at once: all five jobs together took less than one job's bound.
    QVERIFY2(clock.elapsed() < std::chrono::milliseconds(PasswordKeyStore::kTimeout).count(),
             qPrintable(QString::number(clock.elapsed())));
}

QTEST_GUILESS_MAIN(tst_PasswordKeyStore)
#include "tst_PasswordKeyStore.moc"
