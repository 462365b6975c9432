/*
 * Walks a single-column index of the table WWW by reading the pages of the database file through
 * SQLite's own file handle, handing each entry within the bounds to a callable in index order.
 * Open tests the index, the transaction and the file header for what the page reading assumes and
 * returns nullopt where they differ. The object then keeps a read transaction open, so the pages
 * stay put until it is destroyed. walk descends from the root through walkTree, which has readCell
 * and readRecord decode each entry; a page that does not fit the format throws IndexPageError.
 * Entries point into reused page buffers, so a callable must copy a text it keeps.
 */
#include "analyzer/tally/IndexPages.h"
#include "analyzer/logdb/NocaseCollation.h"
#include "analyzer/logdb/SqliteCalls.h"
#include "analyzer/tally/TallyTexts.h"
#include <algorithm>
#include <utility>

namespace quilvo {

namespace {

constexpr int kMaxDepth = 32; // far deeper than any real tree: a loop of pages ends here
constexpr unsigned char kInteriorIndexPage = 0x02;
constexpr unsigned char kLeafIndexPage = 0x0a;

[[noreturn]] void Unreadable(const QString &what)
{
    throw IndexPageError(what);
}

quint32 BigEndian(const unsigned char *at, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | at[i];
    return value;
}

// SQLite's variable-length integer at data[at] before end; at moves past it.
quint64 Varint(const unsigned char *data, size_t &at, size_t end)
{
    // Seven bits a byte, the high bit meaning that another byte follows: 0x81 0x00 gives 1 << 7 |
    // 0 = 128. A ninth byte gives all its eight bits, 8 * 7 + 8 = 64 in all.
    quint64 value = 0;
    for (int i = 0; i < 9; ++i) {
        if (at >= end)
            Unreadable(QStringLiteral("a number runs past its cell"));
        const unsigned char byte = data[at++];
        if (i == 8)
            return value << 8 | byte;
        value = value << 7 | (byte & 0x7f);
        if ((byte & 0x80) == 0)
            return value;
    }
    return value;
}

// One row of a single-column query on connection, or nullopt.
std::optional<QString> QueryText(sqlite3 *connection, const char *sql, const QString &name)
{
    const SqliteStatement statement = PrepareSql(connection, sql, QStringLiteral("cannot read the index's schema"));
    const QByteArray bytes = name.toUtf8();
    sqlite3_bind_text(statement.get(), 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE)
        return std::nullopt;
    if (rc != SQLITE_ROW)
        ThrowSqliteError(connection, QStringLiteral("cannot read the index's schema"));
    // An aggregate over no rows still gives one row, holding NULL; that becomes a null QString
    // here, which matches none of the shapes Open compares with.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement.get(), 0)));
}

} // namespace

// What one walk carries down the tree. The bounds are held by reference and must outlive the walk;
// the callable is a plain function and an opaque pointer, so that walkTree need not be a template.
struct IndexPages::Walk {
    const TextBounds &bounds;
    bool nocase;
    void (*call)(void *, const IndexEntry &);
    void *callable;

    // The order of the index's collation.
    int compare(std::string_view a, const std::string &b) const
    {
        if (nocase)
            return CompareNocase(int(a.size()), a.data(), int(b.size()), b.data());
        return a.compare(std::string_view(b)); // as unsigned bytes, then length, as memcmp
    }

    // -1 before the bounds, 0 within, 1 past them, for an entry in index order.
    int place(const std::optional<std::string_view> &text, bool blob) const
    {
        // NULLs come first in an index, so when only they are wanted the first text ends the walk.
        if (bounds.nulls)
            return text ? 1 : 0;
        if (!text)
            return -1;
        // With no upper bound the BLOBs belong to the range too.
        if (blob) // BLOBs sort after every text
            return bounds.below ? 1 : 0;
        // from is inclusive, below exclusive: with from "b" and below "d", "a" gives -1, "b" gives
        // 0 and "d" gives 1.
        if (bounds.from && compare(*text, *bounds.from) < 0)
            return -1;
        if (bounds.below && compare(*text, *bounds.below) >= 0)
            return 1;
        return 0;
    }
};

IndexPages::IndexPages(sqlite3 *connection, bool ownTransaction)
    : m_connection(connection), m_ownTransaction(ownTransaction)
{
}

// Taking the connection away from other keeps its destructor from committing the transaction that
// now belongs here. The page buffers stay behind, since walk sizes them itself.
IndexPages::IndexPages(IndexPages &&other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)), m_ownTransaction(other.m_ownTransaction),
      m_file(other.m_file), m_nocase(other.m_nocase), m_pageSize(other.m_pageSize), m_usable(other.m_usable),
      m_pageCount(other.m_pageCount), m_root(other.m_root)
{
}

IndexPages::~IndexPages()
{
    if (m_connection != nullptr && m_ownTransaction)
        sqlite3_exec(m_connection, "COMMIT", nullptr, nullptr, nullptr); // a read: nothing to lose
}

std::optional<IndexPages> IndexPages::Open(sqlite3 *connection, const QString &index)
{
    // Autocommit is off inside a transaction; one the caller began is used as it is and left for
    // the caller to end.
    const bool ownTransaction = sqlite3_get_autocommit(connection) != 0;
    if (ownTransaction)
        ExecSql(connection, "BEGIN", QStringLiteral("cannot begin reading the index"));
    // From here the object ends its own transaction, whatever is returned or thrown.
    IndexPages pages(connection, ownTransaction);
    // Reading the schema takes the shared lock that keeps writers out until
    // the transaction ends (the caller's may hold it already).
    const std::optional<QString> root = QueryText(
        connection, "SELECT rootpage FROM sqlite_schema WHERE type = 'index' AND name = ?1 AND tbl_name = 'WWW'",
        index);
    // One column, ascending, every row, and a collation compared here: what
    // the walk's order and bounds assume.
    const std::optional<QString> shape = QueryText(
        connection,
        "SELECT group_concat(coalesce(name, '') || '|' || coll || '|' || desc, ',') FROM pragma_index_xinfo(?1)"
        " WHERE key",
        index);
    // A partial index leaves out records, so a walk along it would miss them.
    const std::optional<QString> partial =
        QueryText(connection, "SELECT partial FROM pragma_index_list('WWW') WHERE name = ?1", index);
    // The column must bear the index's own name: an index X on X gives "X|NOCASE|0". A second key
    // column or a descending one changes the string and is refused below.
    pages.m_nocase = shape == index + QStringLiteral("|NOCASE|0");
    if (!root || (!pages.m_nocase && shape != index + QStringLiteral("|BINARY|0")) || partial != QStringLiteral("0"))
        return std::nullopt;
    // Only a plain read transaction will do: after a write on this connection, changed pages may
    // still lie in SQLite's cache and not in the file.
    if (sqlite3_txn_state(connection, "main") != SQLITE_TXN_READ ||
        sqlite3_file_control(connection, "main", SQLITE_FCNTL_FILE_POINTER, &pages.m_file) != SQLITE_OK ||
        pages.m_file == nullptr || pages.m_file->pMethods == nullptr)
        return std::nullopt;
    unsigned char header[100];
    sqlite3_int64 fileSize = 0;
    if (pages.m_file->pMethods->xRead(pages.m_file, header, sizeof header, 0) != SQLITE_OK ||
        pages.m_file->pMethods->xFileSize(pages.m_file, &fileSize) != SQLITE_OK ||
        std::string_view(reinterpret_cast<const char *>(header), 16) != std::string_view("SQLite format 3\0", 16))
        return std::nullopt;
    // Two bytes cannot hold 65536, so the format writes that size as 1.
    const quint32 pageSize = BigEndian(header + 16, 2);
    pages.m_pageSize = pageSize == 1 ? 65536 : pageSize;
    // Both bytes are 2 in WAL mode, where the newest pages may lie in the log beside the database
    // file.
    const bool rollbackJournal = header[18] == 1 && header[19] == 1;
    const bool utf8 = BigEndian(header + 56, 4) == 1;
    const bool powerOfTwo = (pages.m_pageSize & (pages.m_pageSize - 1)) == 0;
    // header[20] is the space reserved at each page's end. At least 480 usable bytes keep the
    // subtractions in readCell from wrapping: 468 * 32 / 255 - 23 is still 35.
    if (!rollbackJournal || !utf8 || !powerOfTwo || pages.m_pageSize < 512 || pages.m_pageSize < header[20] + 480u)
        return std::nullopt;
    pages.m_usable = pages.m_pageSize - header[20];
    pages.m_pageCount = quint32(fileSize / pages.m_pageSize);
    bool ok = false;
    pages.m_root = root->toUInt(&ok);
    if (!ok || pages.m_root < 2 || pages.m_root > pages.m_pageCount)
        return std::nullopt;
    return pages;
}

void IndexPages::readPage(quint32 number, std::vector<unsigned char> &buffer)
{
    // Page 1 starts with the file header and is never an index page. An overflow chain that ends
    // too early, with next page 0, is caught here too.
    if (number < 2 || number > m_pageCount)
        Unreadable(QStringLiteral("page %1 lies outside the file").arg(number));
    buffer.resize(m_pageSize);
    // Pages count from 1: with 4096-byte pages, page 3 starts at byte 8192. The product is taken
    // in 64 bits, as files may exceed 4 GB.
    if (m_file->pMethods->xRead(m_file, buffer.data(), int(m_pageSize), sqlite3_int64(number - 1) * m_pageSize) !=
        SQLITE_OK)
        Unreadable(QStringLiteral("page %1 cannot be read").arg(number));
}

void IndexPages::walk(const TextBounds &bounds, void (*call)(void *, const IndexEntry &), void *callable)
{
    Walk walk{bounds, m_nocase, call, callable};
    // Sized before the descent because walkTree keeps a reference to its element while it
    // recurses; growing the vector then would leave that reference dangling.
    m_pages.resize(kMaxDepth);
    m_pagesRead = 0;
    walkTree(walk, m_root, 0);
}

// Visits the subtree in index order. False means an entry past the bounds was met, and it ends the
// walk at every level above.
bool IndexPages::walkTree(Walk &walk, quint32 number, int depth)
{
    // A tree reads each of its pages once: more means pages that lead in a loop.
    if (depth >= kMaxDepth || ++m_pagesRead > m_pageCount)
        Unreadable(QStringLiteral("its pages lead in a loop"));
    // Each depth has a buffer of its own, kept while the pages below are read.
    std::vector<unsigned char> &page = m_pages[size_t(depth)];
    readPage(number, page);
    const unsigned char type = page[0];
    if (type != kInteriorIndexPage && type != kLeafIndexPage)
        Unreadable(QStringLiteral("page %1 is not an index page").arg(number));
    const bool interior = type == kInteriorIndexPage;
    const size_t headerSize = interior ? 12 : 8;
    const quint32 cells = BigEndian(page.data() + 3, 2);
    // The array of two-byte cell offsets follows the header; once it is known to fit, the loop can
    // read each offset without a further test.
    if (headerSize + 2 * size_t(cells) > m_usable)
        Unreadable(QStringLiteral("page %1 holds too many cells").arg(number));
    for (quint32 i = 0; i < cells; ++i) {
        const size_t offset = BigEndian(page.data() + headerSize + 2 * i, 2);
        // The four bytes asked for here cover the child page number that readCell takes from an
        // interior cell unchecked.
        if (offset < headerSize + 2 * size_t(cells) || offset + 4 > m_usable)
            Unreadable(QStringLiteral("a cell of page %1 lies outside it").arg(number));
        if (interior) {
            // The child holds the entries before this cell's own, which
            // comes after them; a child wholly before the bounds is skipped.
            const IndexCell cell = readCell(page, offset, true);
            // A cell past the bounds still has its child walked, since the range may end inside
            // it. From "m" on, a cell "f" skips its child, while a cell "p" descends.
            if (walk.place(cell.entry.text, cell.blob) >= 0 && !walkTree(walk, cell.child, depth + 1))
                return false;
        }
        // Read again: the walk below may have reused the overflow buffer.
        const IndexCell cell = readCell(page, offset, interior);
        const int place = walk.place(cell.entry.text, cell.blob);
        if (place > 0)
            return false;
        if (place == 0)
            walk.call(walk.callable, cell.entry);
    }
    // The entries after an interior page's last cell lie under the child named at byte 8 of its
    // header. A finished leaf returns true, so the parent goes on.
    return !interior || walkTree(walk, BigEndian(page.data() + 8, 4), depth + 1);
}

// The entry's text points into page, or into m_payload if the entry overflows; the next
// overflowing entry read replaces the latter.
IndexPages::IndexCell IndexPages::readCell(const std::vector<unsigned char> &page, size_t offset, bool interior)
{
    IndexCell cell;
    size_t at = offset;
    if (interior) {
        cell.child = BigEndian(page.data() + at, 4);
        at += 4;
    }
    const quint64 size = Varint(page.data(), at, m_usable);
    // How much of the entry lies on the page, the rest on overflow pages.
    const quint64 maxLocal = (quint64(m_usable) - 12) * 64 / 255 - 23;
    const quint64 minLocal = (quint64(m_usable) - 12) * 32 / 255 - 23;
    quint64 local = size;
    if (size > maxLocal) {
        // The format's split, so that the last overflow page is full if possible. With 4096 usable
        // bytes the limits are 489 and 1002: 5000 bytes give 489 + 4511 % 4092 = 908 on the page
        // and 4092 on one overflow page; 2000 bytes give 2000, over the limit, so 489 stay.
        const quint64 spread = minLocal + (size - minLocal) % (m_usable - 4);
        local = spread <= maxLocal ? spread : minLocal;
    }
    if (at + local + (local < size ? 4 : 0) > m_usable)
        Unreadable(QStringLiteral("an entry runs past its page"));
    const unsigned char *payload = page.data() + at;
    if (local < size) {
        // Tested before gathering, so that a damaged length cannot ask for huge memory.
        if (size > quint64(kMaxEntryBytes))
            Unreadable(QStringLiteral("an entry of %1 bytes").arg(size));
        m_payload.assign(payload, payload + local);
        quint32 next = BigEndian(payload + local, 4);
        // Each overflow page begins with the number of the next one and adds at least one byte
        // here, so even a chain that loops ends once size is reached.
        while (m_payload.size() < size) {
            readPage(next, m_overflow);
            next = BigEndian(m_overflow.data(), 4);
            const size_t take = std::min<size_t>(size - m_payload.size(), m_usable - 4);
            m_payload.insert(m_payload.end(), m_overflow.begin() + 4, m_overflow.begin() + 4 + qptrdiff(take));
        }
        payload = m_payload.data();
    }
    readRecord(payload, size_t(size), cell);
    return cell;
}

void IndexPages::readRecord(const unsigned char *payload, size_t size, IndexCell &cell)
{
    size_t at = 0;
    // The header's length counts its own bytes. As it is at most size, size - body below cannot
    // wrap.
    const quint64 headerSize = Varint(payload, at, size);
    if (headerSize > size)
        Unreadable(QStringLiteral("an entry's header runs past it"));
    const quint64 textType = Varint(payload, at, size_t(headerSize));
    const quint64 rowidType = Varint(payload, at, size_t(headerSize));
    if (at != headerSize)
        Unreadable(QStringLiteral("an entry holds more than a text and a rowid"));
    size_t body = size_t(headerSize);
    if (textType == 0) {
        cell.entry.text = std::nullopt;
    } else if (textType >= 12) {
        // From 12 on, even types are BLOBs and odd ones texts; the division drops the odd bit, so
        // 22 and 23 both mean 5 bytes.
        const quint64 length = (textType - 12) / 2;
        if (length > size - body)
            Unreadable(QStringLiteral("an entry's text runs past it"));
        cell.blob = textType % 2 == 0;
        cell.entry.text = std::string_view(reinterpret_cast<const char *>(payload + body), size_t(length));
        body += size_t(length);
    } else {
        Unreadable(QStringLiteral("an entry holds a number where a text belongs"));
    }
    static constexpr int kIntegerBytes[] = {0, 1, 2, 3, 4, 6, 8};
    // These two types stand for the values 0 and 1 themselves, with no bytes in the body.
    if (rowidType == 8 || rowidType == 9) {
        cell.entry.rowid = qint64(rowidType - 8);
        return;
    }
    if (rowidType < 1 || rowidType > 6)
        Unreadable(QStringLiteral("an entry's rowid is not an integer"));
    const int bytes = kIntegerBytes[rowidType];
    if (size_t(bytes) > size - body)
        Unreadable(QStringLiteral("an entry's rowid runs past it"));
    // Starting from all ones keeps a negative number negative as its bytes are shifted in: the
    // single byte 0xFE gives -2.
    quint64 value = payload[body] & 0x80 ? ~quint64(0) : 0; // sign-extended
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | payload[body + size_t(i)];
    cell.entry.rowid = qint64(value);
}

} // namespace quilvo
