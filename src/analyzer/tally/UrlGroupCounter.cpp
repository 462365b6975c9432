/*
 * Keeps one running count per URL group, with the group number from m_keys serving as the index
 * into m_groups. Both grow together in add, which merge also goes through, so the two stay in
 * step. ranked only reads them.
 */
#include "analyzer/tally/UrlGroupCounter.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/tally/UrlTally.h"
#include <algorithm>

namespace quilvo {

void UrlGroupCounter::add(std::string_view url, qint64 rowid, qint64 count)
{
    const auto id = size_t(m_keys.id(url));
    // Numbers are given out consecutively, so a new group's number equals the current size.
    if (id == m_groups.size()) {
        m_groups.push_back({count, rowid, std::string(url)});
        return;
    }
    Group &group = m_groups[id];
    group.count += count;
    if (rowid < group.firstRowid) {
        group.firstRowid = rowid;
        group.spelling.assign(url);
    }
}

void UrlGroupCounter::merge(const UrlGroupCounter &other)
{
    // Passing the smallest rowid along lets add choose the right spelling whichever counter is
    // merged into the other.
    for (const Group &group : other.m_groups)
        add(group.spelling, group.firstRowid, group.count);
}

std::vector<UrlCount> UrlGroupCounter::ranked() const
{
    std::vector<const Group *> order(m_groups.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = &m_groups[i];
    std::sort(order.begin(), order.end(), [](const Group *a, const Group *b) {
        if (a->count != b->count)
            return a->count > b->count;
        return CompareNocase(int(a->spelling.size()), a->spelling.data(), int(b->spelling.size()),
                             b->spelling.data()) < 0;
    });
    std::vector<UrlCount> rows;
    rows.reserve(order.size());
    for (const Group *group : order)
        rows.push_back({QString::fromUtf8(group->spelling.data(), qsizetype(group->spelling.size())), group->count});
    return rows;
}

} // namespace quilvo
