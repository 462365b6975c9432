#pragma once
// One side of a cross table counted by 64-bit keys of its groups' texts: the
// cells name their groups by key alone, and the groups' spellings come apart
// (a server's second query, read on another thread). The side becomes a
// CrossAxis over the cells' numbers only where both tell the same groups, so
// that the table is exactly the one the texts themselves would give.
#include "analyzer/tally/CrossAxis.h"
#include "analyzer/tally/IntegerKeyIndex.h"
#include "analyzer/tally/TextKeyIndex.h"
#include <QtGlobal>
#include <optional>
#include <string_view>
#include <vector>

namespace quilvo {

class KeyedAxis {
public:
    // One group as the names tell it.
    struct Name {
        quint64 key = 0;
        std::string_view spelling; // its smallest in byte order
        bool oneText = true;       // false: texts of other groups share the key
        qint64 records = 0;
    };

    // The cells' side, on one thread: the numbers of count cells' keys, 0..
    // in order of first appearance; each number's records are summed.
    void numberCells(const quint64 *keys, const qint64 *records, size_t count, int *ids);

    // The names' side, on one other thread: the groups a batch at a time,
    // then, once all are in, their order (as NOCASE orders their texts).
    void addNames(const Name *names, size_t count);
    void orderNames();

    // Once both sides are complete: the axis over the cells' numbers, headed
    // by the names; nullopt where the two disagree: a key that several texts
    // share, a key only one side has, a group whose records are not the sum
    // of its cells' (rows added between the two queries), or two keys of one
    // text as the file folds it.
    std::optional<CrossAxis> take();

private:
    // The cells' side.
    IntegerKeyIndex m_cellKeys;
    std::vector<qint64> m_cellRecords; // by cell number
    // The names' side.
    IntegerKeyIndex m_nameKeys;
    TextKeyIndex m_texts;
    std::vector<int> m_textIds;        // by name number
    std::vector<qint64> m_nameRecords; // by name number
    bool m_namesAgree = true;          // no key shared, none twice
    CrossAxis m_textAxis;
    std::vector<quint64> m_batchKeys;
    std::vector<std::string_view> m_batchTexts;
    std::vector<int> m_batchIds;
};

} // namespace quilvo
