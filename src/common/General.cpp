#include "common/General.h"

#include "common/Platform.h"
#include "common/Prompt.h"

#include <cmath>

namespace quilvo {
namespace {

constexpr int kMaxListItems = 100;

MsgIcon iconOf(int code)
{
    // The icon range ends before the button range: code 54 has no icon yet still gets Yes/No from
    // buttonsOf, while 32 gives the exclamation icon with Abort/Retry/Ignore.
    if (code < 10 || code >= 50)
        return MsgIcon::None;
    switch (code / 10) {
    case 1:
        return MsgIcon::Stop;
    case 2:
        return MsgIcon::Question;
    case 3:
        return MsgIcon::Exclamation;
    default:
        return MsgIcon::Information;
    }
}

MsgButtons buttonsOf(int code)
{
    if (code < 0 || code > 55)
        return MsgButtons::Ok;
    switch (code % 10) {
    case 1:
        return MsgButtons::OkCancel;
    case 2:
        return MsgButtons::AbortRetryIgnore;
    case 3:
        return MsgButtons::YesNoCancel;
    case 4:
        return MsgButtons::YesNo;
    case 5:
        return MsgButtons::RetryCancel;
    default:
        return MsgButtons::Ok;
    }
}

QString separatorsOf(int code)
{
    switch (code) {
    case 0:
        return QStringLiteral(" \t");
    case 1:
        return QStringLiteral("\t");
    case 2:
        return QStringLiteral(" ");
    // A string of one NUL character, not an empty string; an empty set would separate nothing.
    case -1:
        return QString(QChar(0));
    case -2:
        return QStringLiteral(" \t") + QChar(0);
    default:
        return code > 0 && code <= 0xFFFF ? QString(QChar(code)) : QString();
    }
}

// Items split apart at separators, at most kMaxListItems.
QStringList rawItems(const QString &text, const QString &separators)
{
    QStringList items;
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        // Skipping the whole run of separators keeps empty items out: "a", two spaces and "b" give
        // two items.
        while (i < size && separators.contains(text.at(i)))
            ++i;
        // The limit is tested before a new item begins, so text after the hundredth item is
        // dropped, not added to the last one.
        if (i == size || items.size() == kMaxListItems)
            break;
        const qsizetype start = i;
        while (i < size && !separators.contains(text.at(i)))
            ++i;
        items.append(text.mid(start, i - start));
    }
    return items;
}

// True when item is the continuation of a path that held a space.
bool continuesPath(const QString &item, const QString &previous, PathStyle style)
{
    // The previous item must hold a drive root and this one a backslash without a root of its own,
    // so a second full path starts a new item.
    if (style == PathStyle::Windows) {
        const QString driveRoot = QStringLiteral(":\\");
        return item.contains(QLatin1Char('\\')) && !item.contains(driveRoot) && previous.contains(driveRoot);
    }
    const QChar slash = QLatin1Char('/');
    return item.contains(slash) && !item.startsWith(slash) && previous.startsWith(slash);
}

} // namespace

int ShowMsg(const QString &title, const QString &message, int code)
{
    return prompt().message(title, message, iconOf(code), buttonsOf(code));
}

ErrorAction ReportError(const QString &description)
{
    // The busy pointer stays with its owner (BusyPointer); the prompt shows
    // the arrow while the question is up.
    const int answer = ShowMsg(QStringLiteral("実行時ｴﾗｰが発生しました"), description, 32);
    // An answer other than Retry or Ignore counts as Abort. The silent prompt answers Abort too,
    // so a failing step run without a window ends instead of looping.
    switch (answer) {
    case Retry:
        return ErrorAction::Retry;
    case Ignore:
        return ErrorAction::Ignore;
    default:
        return ErrorAction::Abort;
    }
}

QString PathPart(const QString &path, PathMode mode, const QString &separators)
{
    // Walks back from the end to just after the last separator, which therefore stays with the
    // directory. For "C:\logs\a.log" p stops at 8, giving "C:\logs\" and "a.log". With no
    // separator p reaches 0: the directory is empty and the whole path is the name.
    qsizetype p = path.size();
    while (p > 0 && !separators.contains(path.at(p - 1)))
        --p;
    return mode == PathMode::Directory ? path.left(p) : path.mid(p);
}

QString PathPart(const QString &path, PathMode mode)
{
    // The colon counts on Windows so that "C:a.log" splits into "C:" and "a.log".
    const QString separators = NativePathStyle() == PathStyle::Windows ? QStringLiteral(":\\/") : QStringLiteral("/\\");
    return PathPart(path, mode, separators);
}

PathStyle NativePathStyle()
{
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

int SplitList(QStringList &list, const QString &text, int code)
{
    return SplitList(list, text, code, NativePathStyle());
}

int SplitList(QStringList &list, const QString &text, int code, PathStyle style)
{
    const QString source = text.isEmpty() ? platform::CommandLineText() : text;
    // Item 0 is an empty placeholder, so the real items count from 1.
    list = QStringList{QString()};
    for (const QString &item : rawItems(source, separatorsOf(code))) {
        // The size test keeps the placeholder from being extended. In Windows style "C:\my
        // logs\a.log" arrives as "C:\my" and "logs\a.log"; the second continues the first and is
        // joined with one space. The item limit was applied before this, so the final count can be
        // lower.
        if (list.size() > 1 && continuesPath(item, list.last(), style))
            list.last() += QLatin1Char(' ') + item;
        else
            list.append(item);
    }
    return int(list.size() - 1);
}

float RoundDigits(float value, int decimals)
{
    // Adding 0.5 before floor sends halves upward, also below zero: with 0 decimals 2.5 gives 3
    // and -2.5 gives -2. The scaling runs in double to keep float error out of the steps between.
    const double scale = std::pow(10.0, decimals);
    return float(std::floor(double(value) * scale + 0.5) / scale);
}

QString ReplaceAll(const QString &text, const QString &search, const QString &replacement)
{
    // An empty search text would match between the characters, so the text is returned unchanged.
    if (search.isEmpty())
        return text;
    QString result = text;
    return result.replace(search, replacement, Qt::CaseSensitive);
}

const QStringList &WwwColumnNames()
{
    // The order is part of the contract: SetDisplayedFields uses a name's position as its flag's
    // index.
    static const QStringList names{
        QStringLiteral("ｸﾗｲｱﾝﾄIPｱﾄﾞﾚｽ"), QStringLiteral("ﾕｰｻﾞ名"),    QStringLiteral("接続日時"),
        QStringLiteral("送信ﾊﾞｲﾄ"),      QStringLiteral("ｻｰﾋﾞｽ状態"), QStringLiteral("操作内容"),
        QStringLiteral("対象URL"),       QStringLiteral("ﾊﾟﾗﾒｰﾀ"),
    };
    return names;
}

DisplayedFieldFlags SetDisplayedFields(const QString &ryakuField)
{
    DisplayedFieldFlags flags{};
    const QStringList &names = WwwColumnNames();
    // The loop runs over the names but writes into an array of fixed size, so a column added to
    // the list needs a larger DisplayedFieldFlags.
    for (qsizetype i = 0; i < names.size(); ++i)
        flags[size_t(i)] = ryakuField.contains(names.at(i), Qt::CaseInsensitive);
    return flags;
}

QString PeriodCaption(const QDateTime &first, const QDateTime &last)
{
    const QString format = QStringLiteral("yyyy.MM.dd");
    // Just the calendar dates are compared, so differing times within one day still give the short
    // form.
    if (first.date() == last.date())
        return QStringLiteral("【") + first.toString(format) + QStringLiteral("】");
    return QStringLiteral("【") + first.toString(format) + QStringLiteral("～") + last.toString(format) +
           QStringLiteral("】");
}

} // namespace quilvo
