// Registry values and the IIS environment read from them.
#include "common/RegKeys.h"
#include "converter/IisEnvironment.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

using namespace quilvo;
using platform::RegRoot;

namespace {

// Writes values of the IIS parameters key into the machine stand-in.
void writeIisValues(const QList<std::pair<QString, QString>> &values)
{
    // QSettings takes "/" as its group separator, so the key path below is written with slashes,
    // while the code under test is given a registry path with backslashes.
    QSettings ini(platform::RegistryStandInFile(RegRoot::LocalMachine), QSettings::IniFormat);
    // An empty key removes everything in the file, so no value of an earlier row or test is left
    // over.
    ini.remove(QString());
    for (const auto &[name, text] : values)
        ini.setValue(QStringLiteral("SYSTEM/CurrentControlSet/Services/W3SVC/Parameters/") + name, text);
    // Writes the values to disk at once, as the code under test reads the file through an object
    // of its own.
    ini.sync();
}

} // namespace

class IisEnvironmentTest : public QObject {
    Q_OBJECT
private slots:
    void readRegValue_data();
    void readRegValue();
    void stringCutAtNul();
    void userRootIsSeparate();
    void systemRootReplaced_data();
    void systemRootReplaced();
    void firstSiteDirectory_data();
    void firstSiteDirectory();

private:
    // Lives as long as the test object and is shared by all its tests. That is why
    // writeIisValues() has to clear the file each time.
    test::TestEnvironment m_env;
};

void IisEnvironmentTest::readRegValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("string") << "C:\\Inetpub\\wwwroot" << "C:\\Inetpub\\wwwroot";
    QTest::newRow("expandable left unexpanded") << "%SystemRoot%\\System32\\LogFiles"
                                                << "%SystemRoot%\\System32\\LogFiles";
    QTest::newRow("text with comma") << "a,b" << "a,b";
    // Numbers are stored as eight hex digits and returned as decimal text. The next row needs an
    // unsigned 32-bit value: ffffffff is 4294967295, not -1.
    QTest::newRow("number") << "dword:00000005" << "5";
    QTest::newRow("largest number") << "dword:ffffffff" << "4294967295";
    // A single wrong digit gives an empty result, not the part of the number before it.
    QTest::newRow("number not hex") << "dword:0000000g" << "";
    QTest::newRow("binary") << "hex:01,02,03" << "";
    QTest::newRow("multi string") << "hex(7):41,00,00,00,00,00" << "";
    // The bytes are UTF-16, low byte first: 25 00 is "%", 41 00 is "A" and 25 00 is "%" again. The
    // pair 00 00 ends the text, so the "B" after it is dropped.
    QTest::newRow("expandable in bytes") << "hex(2):25,00,41,00,25,00,00,00,42,00" << "%A%";
    QTest::newRow("absent") << QString() << "";
}

void IisEnvironmentTest::readRegValue()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // A null string means that the value is not written at all, which differs from writing an
    // empty text.
    if (stored.isNull())
        writeIisValues({});
    else
        writeIisValues({{QStringLiteral("Value"), stored}});
    QCOMPARE(platform::ReadRegValue(RegRoot::LocalMachine, kIisParametersKey, QStringLiteral("Value")), expected);
    QCOMPARE(platform::ReadRegValue(RegRoot::LocalMachine, QStringLiteral("SYSTEM\\Missing"), QStringLiteral("Value")),
             QString());
}

void IisEnvironmentTest::stringCutAtNul()
{
    QCOMPARE(platform::RegValueFromIniText(QStringLiteral("abc") + QChar(0) + QStringLiteral("def")),
             QStringLiteral("abc"));
}

void IisEnvironmentTest::userRootIsSeparate()
{
    writeIisValues({{QStringLiteral("MajorVersion"), QStringLiteral("dword:00000005")}});
    // The value was written for the machine root alone, so finding it under the user root would
    // mean that both share one file.
    QCOMPARE(platform::ReadRegValue(RegRoot::CurrentUser, kIisParametersKey, QStringLiteral("MajorVersion")), QString());
    QVERIFY(platform::RegistryStandInFile(RegRoot::LocalMachine).startsWith(m_env.path()));
}

void IisEnvironmentTest::systemRootReplaced_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("replaced") << "%SystemRoot%\\System32\\inetsrv" << "C:\\WINNT\\System32\\inetsrv";
    QTest::newRow("every occurrence") << "%SystemRoot%;%SystemRoot%" << "C:\\WINNT;C:\\WINNT";
    // The name is matched by exact letter case, so the lower-case form is returned as stored.
    QTest::newRow("other letter case kept") << "%systemroot%\\System32\\inetsrv" << "%systemroot%\\System32\\inetsrv";
    QTest::newRow("absent") << QString() << "";
}

void IisEnvironmentTest::systemRootReplaced()
{
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    QList<std::pair<QString, QString>> values{{QStringLiteral("MajorVersion"), QStringLiteral("dword:00000003")}};
    // Both paths get the same text, so one row checks the replacement in each of them. For the
    // absent row neither is written, and both must come back empty.
    if (!stored.isNull())
        values << std::pair{QStringLiteral("InstallPath"), stored} << std::pair{QStringLiteral("LogFileDirectory"), stored};
    writeIisValues(values);
    SystemInfo system;
    system.winDir = QStringLiteral("C:\\WINNT");
    const IisEnvironment environment = ReadIisEnvironment(system);
    QCOMPARE(environment.iisInstallDir, expected);
    QCOMPARE(environment.iisLogDir, expected);
    QCOMPARE(environment.iisVersion, 3.0f);
}

void IisEnvironmentTest::firstSiteDirectory_data()
{
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("hasSubdirectory");
    QTest::addColumn<bool>("usesSubdirectory");
    // The subdirectory exists here, but version 3 keeps the plain log directory. A missing version
    // is treated the same way in the last row.
    QTest::newRow("iis3 never looks") << "dword:00000003" << true << false;
    QTest::newRow("iis5 with W3SVC1") << "dword:00000005" << true << true;
    QTest::newRow("iis5 without") << "dword:00000005" << false << false;
    QTest::newRow("no version") << QString() << true << false;
}

void IisEnvironmentTest::firstSiteDirectory()
{
    QFETCH(QString, version);
    QFETCH(bool, hasSubdirectory);
    QFETCH(bool, usesSubdirectory);
    QTemporaryDir logs;
    const QString logDir = QDir::toNativeSeparators(logs.path());
    if (hasSubdirectory)
        QVERIFY(QDir(logs.path()).mkdir(QStringLiteral("W3SVC1")));
    QList<std::pair<QString, QString>> values{{QStringLiteral("LogFileDirectory"), logDir}};
    if (!version.isNull())
        values << std::pair{QStringLiteral("MajorVersion"), version};
    writeIisValues(values);
    const IisEnvironment environment = ReadIisEnvironment(SystemInfo{});
    // The subdirectory is joined on with the separator of the platform, as the stored path already
    // uses it.
    QCOMPARE(environment.iisLogDir,
             usesSubdirectory ? logDir + QDir::separator() + QStringLiteral("W3SVC1") : logDir);
    // Reading the environment must leave no .dmy file in the log directory, whichever directory
    // was chosen.
    QVERIFY(QDir(logs.path()).entryList({QStringLiteral("*.dmy")}, QDir::Files).isEmpty());
}

QTEST_GUILESS_MAIN(IisEnvironmentTest)
#include "tst_IisEnvironment.moc"
