/*
 * Builds the list of texts that URLs are tested against and decides whether a record is left out.
 * GetNotExtList picks the items for a setting, and the constructor divides them into lower-cased
 * ASCII bytes and the rest. ChkNotExt then reads the answer of containsAnyItem according to the
 * mode.
 */
#include "analyzer/state/NotExtList.h"
#include "common/AsciiText.h"
#include "common/General.h"
#include <utility>

namespace quilvo {

namespace {

constexpr int kCommaCode = 44;

QStringList dottedItems(const QString &commaList)
{
    QStringList items;
    if (commaList.isEmpty())
        return items; // SplitList would split the command line instead
    // The Windows repair rule on every platform: it joins only items with "\",
    // so URL pieces with "/" stay apart.
    QStringList parts;
    // The pieces are read from index 1 through the returned count, so place 0 of parts is never
    // taken as an item. "gif,jpg" gives ".gif" and ".jpg".
    const int count = SplitList(parts, commaList, kCommaCode, PathStyle::Windows);
    for (int i = 1; i <= count; ++i)
        items.append(QLatin1Char('.') + parts.at(i));
    return items;
}

} // namespace

NotExtList::NotExtList(ExclusionMode mode, QStringList items) : m_mode(mode), m_items(std::move(items))
{
    // m_items keeps each item as typed; in addition each goes into exactly one of the two search
    // lists, so together these cover the whole list.
    for (const QString &item : std::as_const(m_items)) {
        const QByteArray utf8 = item.toUtf8();
        if (!ascii::isAscii(std::string_view(utf8.constData(), utf8.size()))) {
            m_otherItems.append(item);
            continue;
        }
        std::string lower(utf8.constData(), utf8.size());
        for (char &c : lower)
            c = ascii::toLower(c);
        m_asciiLower.push_back(std::move(lower));
    }
}

NotExtList NotExtList::GetNotExtList(int flg, const QString &typ, const QString &hpc, const NotExtList &previous)
{
    switch (flg) {
    case static_cast<int>(ExclusionMode::None):
        return NotExtList(ExclusionMode::None, {});
    case static_cast<int>(ExclusionMode::Images):
        return NotExtList(ExclusionMode::Images,
                          {QStringLiteral(".GIF"), QStringLiteral(".JPG"), QStringLiteral(".JPEG"),
                           QStringLiteral(".PNG"), QStringLiteral(".BMP")});
    case static_cast<int>(ExclusionMode::Types):
        return NotExtList(ExclusionMode::Types, dottedItems(typ));
    case static_cast<int>(ExclusionMode::HomePages):
        return NotExtList(ExclusionMode::HomePages, dottedItems(hpc));
    default:
        return previous;
    }
}

bool NotExtList::ChkNotExt(std::string_view urlUtf8) const
{
    // Must come before the switch: without items containsAnyItem finds nothing, and HomePages
    // would then leave out every URL.
    if (urlUtf8.empty() || m_items.isEmpty())
        return false;
    switch (m_mode) {
    case ExclusionMode::Images:
    case ExclusionMode::Types:
        return containsAnyItem(urlUtf8);
    case ExclusionMode::HomePages:
        // The reverse of the modes above: with the item ".html", "/a.html" stays and "/a.gif" is
        // left out.
        return !containsAnyItem(urlUtf8);
    case ExclusionMode::None:
        break;
    }
    return false;
}

bool NotExtList::containsAnyItem(std::string_view urlUtf8) const
{
    if (ascii::isAscii(urlUtf8)) {
        for (const std::string &item : m_asciiLower) {
            if (ascii::containsNoCase(urlUtf8, item))
                return true;
        }
        // An ASCII URL can still match a non-ASCII item, because Unicode case folding maps a few
        // such characters to ASCII letters (the Kelvin sign to k). Only without such items is the
        // byte test final.
        if (m_otherItems.isEmpty())
            return false;
    }
    const QString url = QString::fromUtf8(urlUtf8.data(), static_cast<qsizetype>(urlUtf8.size()));
    // Goes through all items, since a non-ASCII URL has skipped the byte test and may contain an
    // ASCII item too.
    for (const QString &item : m_items) {
        if (url.contains(item, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace quilvo
