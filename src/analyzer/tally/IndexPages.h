#pragma once
// The entries of a one-column text index read from the database file's
// pages, in the index's order. SQLite spends about 70 ns handing over each
// entry of a walk (a tally walks tens of millions); the pages themselves are
// read here in a fraction of that. The pages are read through the
// connection's own open file (a second descriptor of the file would drop
// SQLite's locks when closed, and a path may name another file by now),
// only while a read transaction of the connection keeps every writer out,
// and only from a file this reader fully understands (a rollback journal,
// UTF-8 text); any other is left to SQLite.
#include <QString>
#include <QtGlobal>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <string_view>
#include <vector>

namespace quilvo {

// Which entries of a text index a walk takes: the NULL ones only, or the
// texts from `from` (included) to `below` (excluded) in the index's order
// (NOCASE, or BINARY for the time), either end open. As in SQL, a text
// range holds no NULL.
struct TextBounds {
    bool nulls = false;
    std::optional<std::string> from;
    std::optional<std::string> below;
};

// One entry: its rowid and text (nullopt for NULL; a BLOB reads as its bytes).
struct IndexEntry {
    qint64 rowid;
    std::optional<std::string_view> text;
};

class IndexPages {
public:
    // The pages of the index named index of the file connection has open,
    // read within the connection's read transaction: the caller's, or one
    // begun here and held until this object goes. nullopt, with no
    // transaction of its own left open, when the file is one to leave to
    // SQLite. Throws StepError.
    static std::optional<IndexPages> Open(sqlite3 *connection, const QString &index);
    IndexPages(IndexPages &&other) noexcept;
    IndexPages &operator=(IndexPages &&) = delete;
    ~IndexPages();

    // Calls entry(IndexEntry) for each entry within bounds, in the index's
    // order. Throws TallyError (IndexPageError) for a page that does not read
    // as one of the index's, or an entry this reader does not handle (a
    // number where a text belongs); what entry throws passes through.
    template <typename Entry> void walk(const TextBounds &bounds, Entry &&entry)
    {
        using Callable = std::remove_reference_t<Entry>;
        walk(bounds, [](void *callable, const IndexEntry &e) { (*static_cast<Callable *>(callable))(e); }, &entry);
    }

private:
    IndexPages(sqlite3 *connection, bool ownTransaction);
    void walk(const TextBounds &bounds, void (*call)(void *, const IndexEntry &), void *callable);

    struct Walk;
    struct IndexCell {
        IndexEntry entry{0, std::nullopt};
        bool blob = false;
        quint32 child = 0; // an interior cell's page of the entries before it
    };
    // An entry longer than this is taken for a damaged page.
    static constexpr qint64 kMaxEntryBytes = 1 << 30;

    // Reads page number into buffer; throws StepError.
    void readPage(quint32 number, std::vector<unsigned char> &buffer);
    // Walks the subtree under page number at depth; false once past the bounds.
    bool walkTree(Walk &walk, quint32 number, int depth);
    // The cell at offset of page; its text may lie in m_payload. Throws StepError.
    IndexCell readCell(const std::vector<unsigned char> &page, size_t offset, bool interior);
    // The text and rowid of an index record of size bytes.
    static void readRecord(const unsigned char *payload, size_t size, IndexCell &cell);

    sqlite3 *m_connection = nullptr; // null once moved from
    bool m_ownTransaction = false;   // begun here, ended when this object goes
    sqlite3_file *m_file = nullptr;  // the connection's, never closed here
    bool m_nocase = true; // else the index orders by bytes (BINARY)
    quint32 m_pageSize = 0;
    quint32 m_usable = 0;
    quint32 m_pageCount = 0;
    quint32 m_root = 0;
    quint32 m_pagesRead = 0; // the tree pages of the walk so far
    std::vector<std::vector<unsigned char>> m_pages; // a buffer per depth of the tree
    std::vector<unsigned char> m_overflow;           // the overflow page being read
    std::vector<unsigned char> m_payload;            // an entry spilled onto overflow pages
};

} // namespace quilvo
