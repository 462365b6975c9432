#pragma once
// The exclusion list of the import: extensions a request URL is tested against.
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

// The stored setting Flg of section NotExt, 0..3.
enum class ExclusionMode : int { None = 0, Images = 1, Types = 2, HomePages = 3 };

class NotExtList {
public:
    NotExtList() = default;

    // Builds the list for the setting Flg: 0 empty; 1 the image extensions;
    // 2 "." + each comma item of typ; 3 "." + each comma item of hpc (items as
    // typed, spaces and case kept, empty items dropped). Any other flg gives
    // previous unchanged, its mode included.
    static NotExtList GetNotExtList(int flg, const QString &typ, const QString &hpc, const NotExtList &previous);

    // True when a record with this URL (UTF-8) is to be left out: Images and
    // Types exclude a URL containing any item, HomePages one containing none.
    // Case-insensitive substring test; an empty URL or an empty list excludes
    // nothing. Allocates nothing when the URL and the items are ASCII.
    bool ChkNotExt(std::string_view urlUtf8) const;

    ExclusionMode mode() const { return m_mode; }
    // The items as typed, each with its leading ".".
    const QStringList &items() const { return m_items; }

private:
    NotExtList(ExclusionMode mode, QStringList items);
    bool containsAnyItem(std::string_view urlUtf8) const;

    ExclusionMode m_mode = ExclusionMode::None;
    QStringList m_items;
    std::vector<std::string> m_asciiLower; // ASCII items, lower-cased, for the fast test
    QStringList m_otherItems;              // items with non-ASCII characters
};

} // namespace quilvo
