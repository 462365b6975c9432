#pragma once
// The records of a log and what is counted of them, wherever they are kept:
// a database file (the default) or a ClickHouse server. Everything above this
// interface gives the same results on either.
//
// Conditions are SqlCondition values in the file's dialect, as the view,
// period and target builders write them (column names, like / not like with
// Jet patterns, comparisons, AND / OR / NOT, Weekday(接続日時) IN (...)); a
// store of another dialect translates them and refuses, with StepError, any
// text those builders never write. Every call throws StepError.
#include "analyzer/logdb/LedgerEntry.h"
#include "analyzer/logdb/LogSchema.h"
#include "analyzer/logdb/SqlCondition.h"
#include "analyzer/tally/StoreTallies.h"
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace quilvo {

class AppendTarget;
class ImportTarget;

// One stored row as bytes, handed to a visitor while the rows stream: its
// views are valid only until the visitor returns. The eight columns in
// LogColumnNames() order: each text as stored (UTF-8; 接続日時 as its
// "YYYY-MM-DD HH:MM:SS" text, 送信ﾊﾞｲﾄ in decimal as the store writes it),
// whether it is NULL, and 送信ﾊﾞｲﾄ as a number.
struct StoredRow {
    std::array<std::string_view, 8> texts;
    std::array<bool, 8> null{};
    qint64 sentBytes = 0;
    // False where a file's 送信ﾊﾞｲﾄ holds a text, a real or NULL (no import
    // writes one): sentBytes is then that value as a number (a text: 0).
    bool sentBytesIsInteger = true;
};
// Returns false to stop the rows early.
using RowVisitor = std::function<bool(const StoredRow &row)>;

enum class RowOrder {
    Stored,       // the file's rowid order; a server's: time, then every column in byte order
    TimeThenAll,  // 接続日時, then every column in byte order: the same on every store
    ListWindow,   // the list window's: newest first, as the view's SELECT orders it
};

class LogStore : public StoreTallies {
public:
    ~LogStore() override = default;

    // The path, or "clickhouse://user@host:port/database" (never a password).
    virtual QString location() const = 0;

    // The records of filter (empty: all).
    virtual qint64 countRecords(const SqlCondition &filter) = 0;
    // The first and last 接続日時 of filter's records; nullopt when none.
    virtual std::optional<LogPeriod> readPeriod(const SqlCondition &filter) = 0;
    // The distinct calendar dates of 接続日時 among filter's records.
    virtual int countDates(const SqlCondition &filter) = 0;

    // The four tallies: StoreTallies.

    // filter's records in order, streamed (memory does not grow with them).
    virtual void visitRows(const SqlCondition &filter, RowOrder order, const RowVisitor &visit) = 0;

    // An import that appends to this store (a file: makes it anew, as today's import does).
    virtual std::unique_ptr<ImportTarget> importTarget() = 0;
    // An import that adds to this store, only what its ledger has not taken yet.
    virtual std::unique_ptr<AppendTarget> appendTarget() = 0;
    // The ledger of the logs appended to this store (empty: none was).
    virtual Ledger ledger() = 0;

    // setCancelCheck (StoreTallies) ends an import target made after it too.
};

} // namespace quilvo
