// What a command line may name as a store, and where a server's password may come from.
#include "analyzer/store/StoreLocation.h"
#include "analyzer/store/ClickHousePassword.h"
#include "common/ErrorReport.h"
#include "support/TestEnvironment.h"
#include <QFile>
#include <QtTest>

using namespace quilvo;

// Each `_data` slot fills a table, and Qt Test runs the slot of the same name once per row, so a
// new case is usually one more row. The address tests go through ParseStoreLocation and, where it
// succeeds, back to text through LocationText. The password tests write real files with
// writeFile() into the directory of env, because the permission bits on disk are part of what is
// checked. The environment slot sets a variable of the whole process and takes it away again
// before its last check.
class StoreLocationTest : public QObject {
    Q_OBJECT
private slots:
    void servers_data();
    void servers();
    void files();
    void malformed_data();
    void malformed();
    void passwordFile_data();
    void passwordFile();
    void passwordFromEnvironment();

private:
    QString writeFile(const QString &name, const QByteArray &bytes, QFile::Permissions permissions);
    test::TestEnvironment env;
};

// The location column is what LocationText must give back: user and port are written out even when
// the input left them to their defaults, and the cluster appears only when one was named.
void StoreLocationTest::servers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("cluster");
    QTest::addColumn<QString>("location");
    // No user and no port in the text: the parser has to fill in user default and port 8123.
    QTest::newRow("defaults") << "clickhouse://127.0.0.1/default"
                              << "default"
                              << "127.0.0.1" << 8123 << "default"
                              << ""
                              << "clickhouse://default@127.0.0.1:8123/default";
    // With every part given, the text and the location are the same string, so nothing may be lost
    // or reordered on the way.
    QTest::newRow("everything") << "clickhouse://log_reader@ch-01.farm.example:18123/web_logs?cluster=farm_2"
                                << "log_reader"
                                << "ch-01.farm.example" << 18123 << "web_logs"
                                << "farm_2"
                                << "clickhouse://log_reader@ch-01.farm.example:18123/web_logs?cluster=farm_2";
    // 65535 is the last port accepted; malformed_data() has 65536 as the first one refused.
    QTest::newRow("highest port") << "clickhouse://h:65535/d"
                                  << "default"
                                  << "h" << 65535 << "d"
                                  << ""
                                  << "clickhouse://default@h:65535/d";
    QTest::newRow("lowest port") << "clickhouse://h:1/d"
                                 << "default"
                                 << "h" << 1 << "d"
                                 << ""
                                 << "clickhouse://default@h:1/d";
}

void StoreLocationTest::servers()
{
    QFETCH(QString, text);
    QString error;
    const std::optional<StoreLocation> location = ParseStoreLocation(text, error);
    QVERIFY2(location, qPrintable(error));
    // get_if gives null when the variant holds the other kind of location, so an address taken for
    // a file fails at the next check instead of throwing.
    const auto *server = std::get_if<ClickHouseEndpoint>(&*location);
    QVERIFY(server);
    QTEST(server->user, "user");
    QTEST(server->host, "host");
    QTEST(server->port, "port");
    QTEST(server->database, "database");
    QTEST(server->cluster, "cluster");
    // The address cannot carry a password, so the parser must leave this field empty for the
    // caller to fill.
    QVERIFY(server->password.isEmpty());
    QTEST(LocationText(*location), "location");
}

void StoreLocationTest::files()
{
    // Only the scheme at the very start makes a server. A path with "clickhouse:/" in its middle
    // and an address with another scheme both stay file paths, unchanged in both directions.
    for (const QString &path :
         {QStringLiteral("logs/x.mdb"), QStringLiteral("/tmp/clickhouse:/a.mdb"), QStringLiteral("http://h/d")}) {
        QString error;
        const std::optional<StoreLocation> location = ParseStoreLocation(path, error);
        QVERIFY(location);
        const auto *file = std::get_if<FileLocation>(&*location);
        QVERIFY(file);
        QCOMPARE(file->path, path);
        QCOMPARE(LocationText(*location), path);
    }
}

void StoreLocationTest::malformed_data()
{
    QTest::addColumn<QString>("text");
    // A fragment that the error must contain. Many rows include the quoted part, which also proves
    // that the text was split at the right place.
    QTest::addColumn<QString>("reason");
    QTest::newRow("nothing after the scheme") << "clickhouse://"
                                              << "names no database";
    QTest::newRow("no database") << "clickhouse://127.0.0.1"
                                 << "names no database";
    QTest::newRow("empty database") << "clickhouse://127.0.0.1/"
                                    << "names no database";
    QTest::newRow("no host") << "clickhouse://:8123/default"
                             << "names no host";
    // 0 is a number but lies below the range 1 to 65535, so it is refused like a word would be.
    QTest::newRow("port 0") << "clickhouse://h:0/d"
                            << "port '0'";
    QTest::newRow("port too high") << "clickhouse://h:65536/d"
                                   << "port '65536'";
    QTest::newRow("port not a number") << "clickhouse://h:80a/d"
                                       << "port '80a'";
    // A colon with nothing behind it is an error and does not fall back to 8123; only leaving out
    // the colon as well does that.
    QTest::newRow("empty port") << "clickhouse://h:/d"
                                << "port ''";
    QTest::newRow("SQL in the database") << "clickhouse://h/d;DROP TABLE WWW"
                                         << "database 'd;DROP TABLE WWW'";
    QTest::newRow("quote in the database") << "clickhouse://h/d`x"
                                           << "database 'd`x'";
    // The database is all that follows the first slash after the host, so the message quotes 'd/e'
    // whole rather than dropping '/e'.
    QTest::newRow("path below the database") << "clickhouse://h/d/e"
                                             << "database 'd/e'";
    QTest::newRow("shell in the host") << "clickhouse://h$(reboot)/d"
                                       << "host 'h$(reboot)'";
    QTest::newRow("space in the host") << "clickhouse://h x/d"
                                       << "host 'h x'";
    QTest::newRow("shell in the cluster") << "clickhouse://h/d?cluster=a;ls"
                                          << "cluster 'a;ls'";
    // An empty cluster name is refused, whereas an address without the parameter is valid and has
    // an empty cluster.
    QTest::newRow("empty cluster") << "clickhouse://h/d?cluster="
                                   << "cluster ''";
    QTest::newRow("other parameter") << "clickhouse://h/d?replica=1"
                                     << "only ?cluster=NAME";
    QTest::newRow("quote in the user") << "clickhouse://a'b@h/d"
                                       << "user name";
    QTest::newRow("empty user") << "clickhouse://@h/d"
                                << "user name";
    // The word topsecret is the one malformed() looks for in every message; change both together.
    QTest::newRow("password") << "clickhouse://u:topsecret@h/d"
                              << "may not hold a password";
}

// A password typed into the address is refused without being repeated.
void StoreLocationTest::malformed()
{
    QFETCH(QString, text);
    QFETCH(QString, reason);
    QString error;
    QVERIFY(!ParseStoreLocation(text, error));
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY(!error.contains(QStringLiteral("topsecret")));
}

// The rows share one directory, so each needs its own file name: a file left at 0400 by an earlier
// row could not normally be opened for writing again.
void StoreLocationTest::passwordFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("permissions");
    QTest::addColumn<QString>("password"); // empty: refused
    QTest::addColumn<QString>("reason");
    // Read and write for the owner alone, 0600; the refused rows add one or more bits to it.
    const int owner = int(QFile::ReadOwner | QFile::WriteOwner);
    QTest::newRow("0600") << "private" << owner << "s3cret pass"
                          << "";
    QTest::newRow("0400") << "readonly" << int(QFile::ReadOwner) << "s3cret pass"
                          << "";
    QTest::newRow("0644") << "shared" << int(owner | QFile::ReadGroup | QFile::ReadOther) << ""
                          << "may be read or written by others";
    QTest::newRow("0640") << "group" << int(owner | QFile::ReadGroup) << ""
                          << "may be read or written by others";
    // Write access for others is enough for a refusal, even though they could not read the
    // password.
    QTest::newRow("0602") << "writable" << int(owner | QFile::WriteOther) << ""
                          << "may be read or written by others";
}

void StoreLocationTest::passwordFile()
{
    QFETCH(QString, name);
    QFETCH(int, permissions);
    QFETCH(QString, password);
    QFETCH(QString, reason);
    // The file ends in a newline that must not become part of the password, while the space inside
    // must stay: "s3cret pass\n" is read as "s3cret pass".
    const QString path = writeFile(name, "s3cret pass\n", QFile::Permissions(permissions));
    if (!password.isEmpty()) {
        QCOMPARE(ReadClickHousePassword(path), password);
        return;
    }
    try {
        ReadClickHousePassword(path);
        // Reached only when the call returned normally, which for these rows means that a file
        // open to others was accepted.
        QFAIL("the file was taken");
    } catch (const StepError &error) {
        QVERIFY2(error.description().contains(reason), qPrintable(error.description()));
        // The message has to name the file, so the user knows which one to change, but must not
        // repeat what is in it.
        QVERIFY(error.description().contains(path));
        QVERIFY(!error.description().contains(QStringLiteral("s3cret")));
    }
}

void StoreLocationTest::passwordFromEnvironment()
{
    qputenv(kClickHousePasswordVariable, "from the environment");
    // An empty path means that no file was named, and then the variable supplies the password.
    QCOMPARE(ReadClickHousePassword(QString()), QStringLiteral("from the environment"));
    // A named file wins over the environment; a directory or a missing file is refused.
    QCOMPARE(ReadClickHousePassword(writeFile(QStringLiteral("own"), "from a file", QFile::ReadOwner)),
             QStringLiteral("from a file"));
    QVERIFY_THROWS_EXCEPTION(StepError, ReadClickHousePassword(env.path()));
    QVERIFY_THROWS_EXCEPTION(StepError, ReadClickHousePassword(env.dir() + QStringLiteral("absent")));
    // With neither a file nor the variable, the result is an empty password and not an error, as a
    // server user may have none.
    qunsetenv(kClickHousePasswordVariable);
    QCOMPARE(ReadClickHousePassword(QString()), QString());
}

QString StoreLocationTest::writeFile(const QString &name, const QByteArray &bytes, QFile::Permissions permissions)
{
    const QString path = env.dir() + name;
    QFile file(path);
    // A short write counts as a failure too. qFatal ends the whole test program, since later
    // checks would mean nothing without the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    file.close();
    // Set explicitly after creation, because the mode of a new file depends on the umask of
    // whoever runs the tests.
    QFile::setPermissions(path, permissions);
    return path;
}

// Runs with a core application only, so no display is needed.
QTEST_GUILESS_MAIN(StoreLocationTest)
#include "StoreLocationTest.moc"
