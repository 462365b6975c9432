// convlog.exe's version, the environment states and their reports.
#include "PeFixture.h"
#include "converter/ConverterSettings.h"
#include "converter/EnvironmentCheck.h"
#include "support/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

using namespace quilvo;
using test::PeKind;

namespace {

// Replaces the content of an existing file. The destructor of QFile closes it, so the bytes are on
// disk when the caller goes on. A failed QVERIFY leaves just this helper: the test is recorded as
// failed, but its caller continues.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Gives paths the separators of the platform, which means backslashes on Windows and no change
// elsewhere.
QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

class EnvironmentCheckTest : public QObject {
    Q_OBJECT
private slots:
    void peVersion_data();
    void peVersion();
    void versionResourceOfItsOwnType();
    void damagedImagesGiveNothing();
    void verTypeFromVersion_data();
    void verTypeFromVersion();
    void states_data();
    void states();
    void reports_data();
    void reports();
    void defaultConvlogLocation_data();
    void defaultConvlogLocation();
};

void EnvironmentCheckTest::peVersion_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<float>("number");
    QTest::newRow("4.2.631.1") << test::BuildPeImage(FileVersion{4, 2, 631, 1}) << 4.2f;
    // The optional header of a 64-bit image is laid out differently, so its data directories start
    // at another offset. This row covers that path.
    QTest::newRow("5.0.2195.1 64-bit") << test::BuildPeImage(FileVersion{5, 0, 2195, 1}, PeKind::Pe32Plus) << 5.0f;
    QTest::newRow("6.0.3790.0") << test::BuildPeImage(FileVersion{6, 0, 3790, 0}) << 6.0f;
    // The minor part is read as decimal digits after the point, so 4.10 gives 4.1 and can't be
    // told from version 4.1.
    QTest::newRow("4.10 is 4.1") << test::BuildPeImage(FileVersion{4, 10, 0, 0}) << 4.1f;
}

void EnvironmentCheckTest::peVersion()
{
    QFETCH(QByteArray, image);
    QFETCH(float, number);
    const std::optional<FileVersion> version = PeFileVersion(image);
    // Ends the test when no version was found, before the optional is dereferenced below.
    QVERIFY(version);
    QCOMPARE(VersionNumber(*version), number);
    QTemporaryDir dir;
    writeFile(dir.filePath("convlog.exe"), image);
    // The same image is read once from memory and once from a file, and both ways must give the
    // same number.
    QCOMPARE(Verchk(dir.filePath("convlog.exe")), number);
}

void EnvironmentCheckTest::versionResourceOfItsOwnType()
{
    // A block that looks like version information under another type (3, an icon) is not read.
    const QByteArray image = test::BuildPeImage(
        {{3, test::VersionInfoBlock({9, 9, 0, 0})}, {16, test::VersionInfoBlock({4, 2, 631, 1})}});
    QCOMPARE(PeFileVersion(image), (std::optional<FileVersion>{FileVersion{4, 2, 631, 1}}));
    // With the look-alike block alone there is no version at all, rather than 9.9.
    QCOMPARE(PeFileVersion(test::BuildPeImage({{3, test::VersionInfoBlock({9, 9, 0, 0})}})), std::nullopt);
}

void EnvironmentCheckTest::damagedImagesGiveNothing()
{
    const QByteArray image = test::BuildPeImage(FileVersion{5, 0, 2195, 1});
    // Tries each shorter length, from no bytes to one byte less than the whole. A cut at any point
    // must give no version and must not read past the end.
    for (qsizetype size = 0; size < image.size(); ++size)
        QCOMPARE(PeFileVersion(image.left(size)), std::nullopt);
    QByteArray badSignature = image;
    // The image ends with the fixed file information, 13 fields of four bytes, which makes 52. Its
    // first field is the signature, so changing one byte there must be enough to refuse the block.
    badSignature[badSignature.size() - 52] = 0; // first byte of the fixed file information
    QCOMPARE(PeFileVersion(badSignature), std::nullopt);
    QByteArray farSection = image;
    // The four bytes at 0x3C hold the offset of the PE header, lowest byte first, here 0x7fffffff.
    // Adding even 1 to that overflows a signed 32-bit integer, so this also tests the range check
    // itself.
    farSection.replace(0x3C, 4, QByteArray("\xff\xff\xff\x7f", 4)); // PE header far beyond the file
    QCOMPARE(PeFileVersion(farSection), std::nullopt);
    QCOMPARE(PeFileVersion("#!/bin/sh\nexit 0\n"), std::nullopt);
    // A missing file gives 0, the same number as a file without a readable version.
    QCOMPARE(Verchk(QStringLiteral("/nonexistent/convlog.exe")), 0.0f);
}

void EnvironmentCheckTest::verTypeFromVersion_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<float>("iisVersion");
    QTest::addColumn<float>("convlogVersion");
    QTest::addColumn<int>("verType");
    // The version of convlog.exe decides before that of IIS: 4.0 gives 0 even under IIS 4, and 4.2
    // gives 1 even under IIS 3.
    QTest::newRow("4.0 under IIS 4") << test::BuildPeImage(FileVersion{4, 0, 1381, 1}) << 4.0f << 4.0f << 0;
    QTest::newRow("4.2 under IIS 3") << test::BuildPeImage(FileVersion{4, 2, 631, 1}) << 3.0f << 4.2f << 1;
    QTest::newRow("6.0") << test::BuildPeImage(FileVersion{6, 0, 3790, 0}) << 6.0f << 6.0f << 1;
    // Without a readable version the IIS version decides instead: 3 gives 0 and 5 gives 1.
    QTest::newRow("unreadable under IIS 3") << QByteArray("not a program") << 3.0f << 0.0f << 0;
    QTest::newRow("unreadable under IIS 5") << QByteArray("not a program") << 5.0f << 0.0f << 1;
}

void EnvironmentCheckTest::verTypeFromVersion()
{
    QFETCH(QByteArray, image);
    QFETCH(float, iisVersion);
    QFETCH(float, convlogVersion);
    QFETCH(int, verType);
    QTemporaryDir dir;
    writeFile(dir.filePath("convlog.exe"), image);
    IisEnvironment environment;
    environment.iisVersion = iisVersion;
    environment.iisInstallDir = native(dir.path());
    environment.iisLogDir = native(dir.path());
    // The settings are left at their defaults, so both locations come from the IIS environment.
    const EnvironmentCheckResult result = EvaluateEnvironment(environment, ConverterSettings{});
    // The state is Ok for the unreadable files too: convlog.exe has to be there, but its version
    // need not be known.
    QCOMPARE(result.state, EnvState::Ok);
    QCOMPARE(result.convlogVersion, convlogVersion);
    QCOMPARE(int(result.verType), verType);
}

void EnvironmentCheckTest::states_data()
{
    QTest::addColumn<bool>("installDir");
    QTest::addColumn<bool>("iisLogDir");
    QTest::addColumn<int>("logLocTp");
    QTest::addColumn<bool>("logLocate");
    QTest::addColumn<bool>("convlogThere");
    QTest::addColumn<bool>("exeSpecified");
    QTest::addColumn<int>("state");
    // The install path is checked first, so this is NoIis although convlog.exe exists and the log
    // directory is known.
    QTest::newRow("no install path") << false << true << 0 << false << true << false << int(EnvState::NoIis);
    // A log location is filled in but not chosen, as logLocTp is 0, so it doesn't make up for the
    // missing IIS setting. The next two rows choose it: empty it still fails, filled in it is
    // enough.
    QTest::newRow("no log setting") << true << false << 0 << true << true << false << int(EnvState::NoLogSetting);
    QTest::newRow("specified but empty") << true << false << 1 << false << true << false << int(EnvState::NoLogSetting);
    QTest::newRow("log location specified") << true << false << 1 << true << true << false << int(EnvState::Ok);
    QTest::newRow("no convlog") << true << true << 0 << false << false << false << int(EnvState::NoConvlog);
    // Here convlog.exe lies in the specified directory alone, so looking in the IIS directory
    // would end in NoConvlog.
    QTest::newRow("convlog where specified") << true << true << 0 << false << true << true << int(EnvState::Ok);
}

void EnvironmentCheckTest::states()
{
    QFETCH(bool, installDir);
    QFETCH(bool, iisLogDir);
    QFETCH(int, logLocTp);
    QFETCH(bool, logLocate);
    QFETCH(bool, convlogThere);
    QFETCH(bool, exeSpecified);
    QFETCH(int, state);
    QTemporaryDir iis, tools;
    // Puts the program into one of the two directories at most, so a search in the wrong one can't
    // succeed by accident.
    if (convlogThere)
        writeFile((exeSpecified ? tools : iis).filePath("convlog.exe"), test::BuildPeImage(FileVersion{6, 0, 0, 0}));
    IisEnvironment environment;
    environment.iisVersion = 6;
    environment.iisInstallDir = installDir ? native(iis.path()) : QString();
    environment.iisLogDir = iisLogDir ? native(iis.path()) : QString();
    ConverterSettings settings;
    settings.logLocTp = LocationChoice(logLocTp);
    settings.logLocate = logLocate ? native(iis.path()) : QString();
    settings.exeLocTp = exeSpecified ? LocationChoice::Specified : LocationChoice::Default;
    // Set even when the default location is chosen. In those rows it names an empty directory,
    // which shows that exeLocTp decides and not the mere presence of a path.
    settings.exeLocate = native(tools.path());
    const EnvironmentCheckResult result = EvaluateEnvironment(environment, settings);
    QCOMPARE(int(result.state), state);
    // Each failed state keeps the neutral results, version 0 and Iis3, even where a readable
    // convlog.exe was present.
    if (result.state != EnvState::Ok) {
        QCOMPARE(result.convlogVersion, 0.0f);
        QCOMPARE(result.verType, VerType::Iis3);
    } else {
        QCOMPARE(result.convlogVersion, 6.0f);
    }
}

void EnvironmentCheckTest::reports_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("box");
    // Versions are written without needless decimals: 5 appears as "5" and 4.2 as "4.2". This is
    // the one state that shows no box.
    QTest::newRow("ok") << int(EnvState::Ok) << "ﾊﾞｰｼﾞｮﾝ情報 ： IIS Ver.5 / convlog.exe Ver.4.2" << false;
    QTest::newRow("no iis") << int(EnvState::NoIis)
                            << "このPCにはIIS(PWS)がｲﾝｽﾄｰﾙされていません。\r\nﾌﾟﾛｸﾞﾗﾑを常駐させての自動処理はできません。\r\n"
                               "IIS(PWS)ｲﾝｽﾄｰﾙﾏｼﾝにｲﾝｽﾄｰﾙし直して下さい。"
                            << true;
    QTest::newRow("no log setting") << int(EnvState::NoLogSetting)
                                    << "このPCにはIIS(PWS)のﾛｸﾞ設定がありません。\r\nﾌﾟﾛｸﾞﾗﾑを常駐させての自動処理はできません。"
                                       "\r\nIIS(PWS)のﾛｸﾞ設定を行って下さい。"
                                    << true;
    QTest::newRow("no convlog") << int(EnvState::NoConvlog)
                                << "このPCには convlog.exe が見つかりません\r\n正しい場所を指定して下さい。" << true;
}

void EnvironmentCheckTest::reports()
{
    QFETCH(int, state);
    QFETCH(QString, text);
    QFETCH(bool, box);
    // Records the message boxes shown while it exists. It isn't passed to the report, so it has to
    // be created before the call.
    test::ScriptedPrompt prompt;
    IisEnvironment environment;
    environment.iisVersion = 5;
    // A convlog version goes with Ok alone, matching what EvaluateEnvironment returns for the
    // failed states.
    const EnvironmentCheckResult result{EnvState(state), state == int(EnvState::Ok) ? 4.2f : 0.0f, VerType::Iis4};
    const EnvironmentReport report = ShowEnvironmentReport(environment, result);
    QCOMPARE(report.text, text);
    QCOMPARE(report.colour, box ? ReportColour::Red : ReportColour::Blue);
    QCOMPARE(report.warningBox, box);
    // The count is compared before the first message is read. A mismatch ends the test here
    // instead of indexing an empty list.
    QCOMPARE(prompt.messages.size(), box ? 1 : 0);
    if (box) {
        QCOMPARE(prompt.messages[0].title, QStringLiteral("環境警告"));
        QCOMPARE(prompt.messages[0].text, text);
        QCOMPARE(prompt.messages[0].icon, MsgIcon::Information);
        QCOMPARE(prompt.messages[0].buttons, MsgButtons::Ok);
    }
}

void EnvironmentCheckTest::defaultConvlogLocation_data()
{
    QTest::addColumn<float>("iisVersion");
    QTest::addColumn<bool>("convlogInIis");
    QTest::addColumn<bool>("replaced");
    // The location is replaced just when IIS 5 has no convlog.exe in its install directory. Under
    // IIS 3 the setting stays, even with the program missing.
    QTest::newRow("iis5 without convlog") << 5.0f << false << true;
    QTest::newRow("iis5 with convlog") << 5.0f << true << false;
    QTest::newRow("iis3 without convlog") << 3.0f << false << false;
}

void EnvironmentCheckTest::defaultConvlogLocation()
{
    QFETCH(float, iisVersion);
    QFETCH(bool, convlogInIis);
    QFETCH(bool, replaced);
    QTemporaryDir iis;
    // One byte of content is enough, since the presence of the file is what counts here and not
    // its version.
    if (convlogInIis)
        writeFile(iis.filePath("convlog.exe"), "x");
    IisEnvironment environment;
    environment.iisVersion = iisVersion;
    environment.iisInstallDir = native(iis.path());
    environment.system.sysDir = QStringLiteral("/usr/bin");
    ConverterSettings settings;
    settings.exeLocTp = LocationChoice::Specified;
    settings.exeLocate = QStringLiteral("/where/the/user/put/it");
    ApplyDefaultConvlogLocation(environment, settings);
    // The choice stays Specified in each case. What changes is the path, which becomes the system
    // directory and overwrites the one the user had entered.
    QCOMPARE(settings.exeLocTp, LocationChoice::Specified);
    QCOMPARE(settings.exeLocate, replaced ? QStringLiteral("/usr/bin") : QStringLiteral("/where/the/user/put/it"));
}

QTEST_GUILESS_MAIN(EnvironmentCheckTest)
#include "tst_EnvironmentCheck.moc"
