/*
 * Holds the two conversion tables and answers questions about a row by version and index. A row's
 * position is its conversion type, so inserting or reordering rows changes what an existing number
 * selects. FindConversionType is the one place that checks the index; the other lookups go through
 * it and turn its nullptr into their own fallback. The tables are built during static
 * initialisation, so static initialisers in other source files must not call these functions.
 */
#include "converter/ConversionTypes.h"

namespace quilvo {
namespace {

using M = ManualFileType;

// "%1" in a switch text stands for UtcOffsetText.
const std::vector<ConversionType> kIis3List = {
    {QStringLiteral("ｽﾀﾝﾀﾞｰﾄﾞ形式のIPｱﾄﾞﾚｽをﾄﾞﾒｲﾝ名(ｺﾝﾋﾟｭｰﾀ名)に変換"), QStringLiteral("INyymmdd.log --> NCyymmdd.log"),
     QStringLiteral(" -t none -nm:20000 "), QStringLiteral("IN"), M::Standard},
    {QStringLiteral("NCSA形式のIPｱﾄﾞﾚｽをﾄﾞﾒｲﾝ名(ｺﾝﾋﾟｭｰﾀ名)に変換"), QStringLiteral("NCyymmdd.log --> NCSAmmddyy.log"),
     QStringLiteral(" -t none -dm:20000 "), QStringLiteral("NC"), M::Ncsa},
    {QStringLiteral("ｽﾀﾝﾀﾞｰﾄﾞ形式をNCSA形式に変換(IPｱﾄﾞﾚｽ変換)"), QStringLiteral("INyymmdd.log --> NCSAyymmdd.log"),
     QStringLiteral(" -t ncsa:%1 -nm:20000 "), QStringLiteral("IN"), M::Standard},
    {QStringLiteral("ｽﾀﾝﾀﾞｰﾄﾞ形式をNCSA形式に変換(IPｱﾄﾞﾚｽ変換無)"), QStringLiteral("INyymmdd.log --> NCSAyymmdd.log"),
     QStringLiteral(" -t ncsa:%1 "), QStringLiteral("IN"), M::Standard},
    {QStringLiteral("ｽﾀﾝﾀﾞｰﾄﾞ形式をEMWAC形式に変換(IPｱﾄﾞﾚｽ変換)"), QStringLiteral("INyymmdd.log --> HSyymmdd.log"),
     QStringLiteral(" -t emwac -nm:20000 "), QStringLiteral("IN"), M::Standard},
    {QStringLiteral("ｽﾀﾝﾀﾞｰﾄﾞ形式をEMWAC形式に変換(IPｱﾄﾞﾚｽ変換無)"), QStringLiteral("INyymmdd.log --> HSyymmdd.log"),
     QStringLiteral(" -t emwac "), QStringLiteral("IN"), M::Standard},
};

// In these rows -d goes with the captions that convert IP addresses, and -ii, -in and -ie go with
// the prefixes IN, NC and EX. No row contains "%1", so the UTC offset has no effect on this list.
const std::vector<ConversionType> kIis4List = {
    {QStringLiteral("IISﾛｸﾞ形式のIPｱﾄﾞﾚｽをﾄﾞﾒｲﾝ名(ｺﾝﾋﾟｭｰﾀ名)に変換"), QStringLiteral("INyymmdd.log --> INyymmdd.log.dns"),
     QStringLiteral(" -ii -d -t none "), QStringLiteral("IN"), M::Standard},
    {QStringLiteral("NCSA形式のIPｱﾄﾞﾚｽをﾄﾞﾒｲﾝ名(ｺﾝﾋﾟｭｰﾀ名)に変換"), QStringLiteral("NCyymmdd.log --> NCyymmdd.log.dns"),
     QStringLiteral(" -in -d -t none "), QStringLiteral("NC"), M::Ncsa},
    {QStringLiteral("IISﾛｸﾞ形式をNCSA形式に変換(IPｱﾄﾞﾚｽ変換)"), QStringLiteral("INyymmdd.log --> INmmddyy.log.ncsa.dns"),
     QStringLiteral(" -ii -d -l1 -t ncsa "), QStringLiteral("IN"), M::Standard},
    {QStringLiteral("IISﾛｸﾞ形式をNCSA形式に変換(IPｱﾄﾞﾚｽ変換無)"), QStringLiteral("INyymmdd.log --> INmmddyy.log.ncsa"),
     QStringLiteral(" -ii -l1 -t ncsa "), QStringLiteral("IN"), M::Standard},
    {QStringLiteral("W3C拡張形式をNCSA形式に変換(IPｱﾄﾞﾚｽ変換)"), QStringLiteral("EXyymmdd.log --> EXyymmdd.log.ncsa.dns"),
     QStringLiteral(" -ie -d -t ncsa "), QStringLiteral("EX"), M::Extended},
    {QStringLiteral("W3C拡張形式をNCSA形式に変換(IPｱﾄﾞﾚｽ変換無)"), QStringLiteral("EXyymmdd.log --> EXyymmdd.log.ncsa"),
     QStringLiteral(" -ie -t ncsa "), QStringLiteral("EX"), M::Extended},
    {QStringLiteral("W3C拡張形式のIPｱﾄﾞﾚｽをﾄﾞﾒｲﾝ名(ｺﾝﾋﾟｭｰﾀ名)に変換"), QStringLiteral("EXyymmdd.log --> EXyymmdd.log.dns"),
     QStringLiteral(" -ie -d -t none "), QStringLiteral("EX"), M::Extended},
};

// Index of the first EX row in kIis4List. IsW3cType takes all rows from here to the end as W3C, so
// a row added before them shifts this number and a row of another format can't follow them.
constexpr int kFirstW3cType = 4;

} // namespace

const std::vector<ConversionType> &ConversionList(VerType verType)
{
    // A value other than Iis4 gets the IIS3 list, even one outside the enum.
    return verType == VerType::Iis4 ? kIis4List : kIis3List;
}

QStringList ConversionCaptions(VerType verType)
{
    // Table order is kept, so a row number in the filled list can be used directly as convType.
    QStringList captions;
    for (const ConversionType &type : ConversionList(verType))
        captions << type.caption;
    return captions;
}

const ConversionType *FindConversionType(VerType verType, int convType)
{
    const std::vector<ConversionType> &list = ConversionList(verType);
    // Valid indexes are 0 to 5 for IIS3 and 0 to 6 for IIS4. The pointer returned refers into a
    // constant table and stays valid while the program runs.
    if (convType < 0 || convType >= int(list.size()))
        return nullptr;
    return &list[size_t(convType)];
}

QString ConversionLabelText(VerType verType, int convType)
{
    const ConversionType *type = FindConversionType(verType, convType);
    return type ? type->labelText : QString();
}

QString ConversionSwitches(VerType verType, int convType, const QString &utcOffsetText)
{
    const ConversionType *type = FindConversionType(verType, convType);
    if (!type)
        return {};
    // QString::arg warns when there is no placeholder, so only switches with "%1" go through it.
    // IIS3 type 3 with the offset text "+0900" gives " -t ncsa:+0900 ".
    return type->switches.contains(QLatin1String("%1")) ? type->switches.arg(utcOffsetText) : type->switches;
}

QString DailyPrefix(VerType verType, int convType)
{
    const ConversionType *type = FindConversionType(verType, convType);
    // Without a valid type the caller still gets a usable prefix, unlike ConversionSwitches, which
    // returns an empty string.
    return type ? type->dailyPrefix : QStringLiteral("IN");
}

ManualFileType ManualFileTypeFor(VerType verType, int convType)
{
    const ConversionType *type = FindConversionType(verType, convType);
    return type ? type->manualFileType : ManualFileType::Standard;
}

bool IsW3cType(VerType verType, int convType)
{
    // The version must be tested as well, since type 4 of the IIS3 list is an EMWAC conversion.
    // The lookup supplies the upper bound, so 7 gives false.
    return verType == VerType::Iis4 && convType >= kFirstW3cType && FindConversionType(verType, convType);
}

QStringList VerTypeCaptions()
{
    return {QStringLiteral("IIS3ﾀｲﾌﾟ"), QStringLiteral("IIS4以降")};
}

QString VerTypeHeading(VerType verType)
{
    return verType == VerType::Iis4 ? QStringLiteral("IIS4以降：") : QStringLiteral("IIS3ﾀｲﾌﾟ：");
}

} // namespace quilvo
