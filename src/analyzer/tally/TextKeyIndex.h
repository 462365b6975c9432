#pragma once
// Numbers texts the way the log table's NOCASE columns group them: texts
// that differ only in the letter case of ASCII letters share one number.
// An open-addressing table over one text arena: millions of lookups of up to
// millions of distinct texts without a node per text.
#include "analyzer/tally/CrossAxis.h"
#include <QtGlobal>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

class TextKeyIndex {
public:
    // The number of text's group, 0.. in order of first appearance.
    int id(std::string_view text);
    // The numbers of count texts, as id() gives them one after the other;
    // the table's memory for all of them is fetched before any is looked up,
    // so that the waits for it overlap.
    void ids(const std::string_view *texts, size_t count, int *out);
    int size() const { return int(m_groups.size()); }
    // The group's spelling: the smallest in byte order of those seen, so that
    // the result does not depend on the order the rows arrive in.
    std::string_view spellingBytes(int id) const;
    // The groups ordered as NOCASE orders their texts, headed by their spellings.
    CrossAxis axis() const;

private:
    // A slot carries where its folded text lies, so that a probe touches the
    // arena only for a matching hash.
    struct Slot {
        quint32 hash = 0;
        int id = -1; // -1: empty
        size_t offset = 0;
        size_t length = 0;
    };
    // A group's folded text in m_arena, its spelling right after it: texts
    // NOCASE finds equal are equally long, so a smaller spelling takes the
    // place of the one before.
    struct Group {
        size_t offset;
        size_t length;
    };

    int lookUp(std::string_view text);
    // The group of key, the folded text, spelt text; mayBeSmallest as NocaseKeyInto gives it.
    int find(quint32 hash, std::string_view key, std::string_view text, bool mayBeSmallest);
    std::string_view folded(int id) const;
    int insert(quint32 hash, std::string_view key, std::string_view text);
    void grow();

    std::vector<Slot> m_slots = std::vector<Slot>(1024);
    std::string m_arena;
    std::vector<Group> m_groups; // by id
    std::string m_buffer;
    std::string m_batchKeys; // the folded texts of one ids() call back to back
    std::vector<quint32> m_batchHashes;
    std::vector<char> m_batchSmallest;
    std::string m_lastText; // the text of the previous call, and its id
    int m_lastId = -1;
};

} // namespace quilvo
