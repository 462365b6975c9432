#pragma once
// Counts records per URL group the way "GROUP BY 対象URL" groups them: texts
// differing only in ASCII letter case are one group, shown by the spelling of
// its first record (the smallest rowid), as a walk of the URL index shows it.
#include "analyzer/tally/TextKeyIndex.h"
#include <QString>
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

struct UrlCount;

class UrlGroupCounter {
public:
    void add(std::string_view url, qint64 rowid, qint64 count = 1);
    // Adds other's groups, as if its records had been added here.
    void merge(const UrlGroupCounter &other);
    // The groups by count descending, then URL as NOCASE orders it.
    std::vector<UrlCount> ranked() const;

private:
    struct Group {
        qint64 count = 0;
        qint64 firstRowid = 0;
        std::string spelling; // of the record at firstRowid
    };

    TextKeyIndex m_keys;
    std::vector<Group> m_groups; // by the key's id
};

} // namespace quilvo
