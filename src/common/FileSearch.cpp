#include "common/General.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace quilvo {
namespace {

// NotFound is the silent outcome and also covers a missing directory; PathUnavailable and BadName
// lead to a message box.
enum class SearchStatus { Found, NotFound, PathUnavailable, BadName };

struct SearchResult {
    SearchStatus status;
    QString name;
};

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseInsensitive;
// The wildcards are absent here because search accepts them. NUL is appended as a QChar since it
// would end a string literal's text.
const QString kInvalidNameChars = QStringLiteral("<>|\"") + QChar(0);
#else
constexpr Qt::CaseSensitivity kNameCase = Qt::CaseSensitive;
const QString kInvalidNameChars = QString(QChar(0));
#endif

bool hasInvalidChar(const QString &path)
{
    return std::any_of(path.begin(), path.end(), [](QChar c) { return kInvalidNameChars.contains(c); });
}

// "*" any run of characters, "?" one character; everything else literal.
QRegularExpression wildcardPattern(const QString &name)
{
    // Each character is translated by itself, so a dot in a file name stays a dot: "a*.log"
    // becomes "a.*\.log", which matches "a1.log" but not "a1xlog".
    QString pattern;
    for (QChar c : name) {
        if (c == QLatin1Char('*'))
            pattern += QStringLiteral(".*");
        else if (c == QLatin1Char('?'))
            pattern += QLatin1Char('.');
        else
            pattern += QRegularExpression::escape(QString(c));
    }
    // A file name may hold a line break on some systems; without this option "*" and "?" would
    // stop at it.
    QRegularExpression::PatternOptions options = QRegularExpression::DotMatchesEverythingOption;
    if (kNameCase == Qt::CaseInsensitive)
        options |= QRegularExpression::CaseInsensitiveOption;
    // Anchored at both ends, so "a.log" does not match "ba.log" or "a.log.bak".
    return QRegularExpression(QRegularExpression::anchoredPattern(pattern), options);
}

bool isNormalFile(const QFileInfo &info)
{
    return info.isFile() && !info.isHidden();
}

// First normal file in directory (name order) whose name matches the pattern.
QString firstMatch(const QDir &directory, const QString &name)
{
    const QRegularExpression pattern = wildcardPattern(name.isEmpty() ? QStringLiteral("*") : name);
    const QFileInfoList entries = directory.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (isNormalFile(entry) && pattern.match(entry.fileName()).hasMatch())
            return entry.fileName();
    }
    return {};
}

SearchResult search(const QString &path)
{
    if (hasInvalidChar(path))
        return {SearchStatus::BadName, {}};
    const QString dir = PathPart(path, PathMode::Directory);
    const QString name = PathPart(path, PathMode::FileName);
    // A bare file name has no directory part and is looked up in the current directory.
    const QDir directory(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QFileInfo dirInfo(directory.path());
    if (!dirInfo.isDir())
        return {SearchStatus::NotFound, {}};
    // Where case is ignored, even a plain name goes through the listing, so the name returned is
    // spelled as it is on disk. Elsewhere a plain name is looked up directly, which works in a
    // directory that may be searched but not read.
    const bool listing = kNameCase == Qt::CaseInsensitive || name.isEmpty() || name.contains(QLatin1Char('*')) ||
                         name.contains(QLatin1Char('?'));
    // A lookup by name needs search permission; a listing needs read permission too.
    if (!dirInfo.isExecutable() || (listing && !dirInfo.isReadable()))
        return {SearchStatus::PathUnavailable, {}};
    QString found;
    if (listing) {
        found = firstMatch(directory, name);
    } else {
        const QFileInfo info(directory, name);
        if (isNormalFile(info))
            found = info.fileName();
    }
    return {found.isEmpty() ? SearchStatus::NotFound : SearchStatus::Found, found};
}

// Shows the box of a failed search; a plain miss shows nothing.
void reportSearchError(SearchStatus status, const QString &path)
{
    const QString title = QStringLiteral("ﾌｧｲﾙ確認ｴﾗｰ");
    if (status == SearchStatus::PathUnavailable)
        ShowMsg(title, QStringLiteral("ドライブまたはパスが見つかりません:") + path, 30);
    else if (status == SearchStatus::BadName)
        ShowMsg(title,
                QStringLiteral("ファイル名またはファイル番号が不正です：") + path +
                    QStringLiteral("\r\n(存在しないドライブ・ディレクトリのファイルを指定した可能性があります。)"),
                30);
}

SearchResult searchAndReport(const QString &path)
{
    // Must come before search, where an empty path would mean any file in the current directory.
    if (path.isEmpty())
        return {SearchStatus::NotFound, {}};
    const SearchResult result = search(path);
    reportSearchError(result.status, path);
    return result;
}

} // namespace

bool FileExists(const QString &path)
{
    return searchAndReport(path).status == SearchStatus::Found;
}

QString FindFileName(const QString &path)
{
    return searchAndReport(path).name;
}

QString FindFileIgnoringCase(const QString &path)
{
    const QString name = PathPart(path, PathMode::FileName);
    const QString dir = PathPart(path, PathMode::Directory);
    if (name.isEmpty())
        return path;
    const QDir directory(dir.isEmpty() ? QStringLiteral(".") : dir);
    const QFileInfoList entries = directory.entryInfoList(QDir::Files, QDir::Name);
    for (const QFileInfo &entry : entries) {
        if (isNormalFile(entry) && entry.fileName().compare(name, Qt::CaseInsensitive) == 0)
            return path.left(path.size() - name.size()) + entry.fileName();
    }
    return path;
}

bool DirWritable(const QString &directory)
{
    // Creating a real file puts the question to the system itself instead of judging by permission
    // flags. The names are simply joined: "logs/" probes "logs/dmy.dmy", but "logs" would probe
    // "logsdmy.dmy" beside the directory.
    QFile probe(directory + QStringLiteral("dmy.dmy"));
    if (!probe.open(QIODevice::WriteOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

} // namespace quilvo
