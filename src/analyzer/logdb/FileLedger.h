#pragma once
// The ledger table of a database file (LedgerEntry): made where missing,
// read, written, and carried over from another file by a merge. Readers of
// WWW never look at it.
#include "analyzer/logdb/LedgerEntry.h"

struct sqlite3;

namespace quilvo {

// Makes QuilvoImports in db where it is missing. Throws StepError.
void MakeFileLedger(sqlite3 *db, const QString &path);
// The entries of QuilvoImports in db; none where the table is missing. Throws StepError.
Ledger ReadFileLedger(sqlite3 *db, const QString &path);
// Writes entry over the one of its id. Throws StepError.
void WriteFileLedgerEntry(sqlite3 *db, const QString &path, const LedgerEntry &entry);
// Writes entries into the ledger of the file at path (made where missing), all or none. Throws StepError.
void WriteFileLedger(const QString &path, const Ledger &entries);
// Adds the entries of the attached database schema's ledger (where it has one)
// to db's, the newer taking the place of an entry of the same id. Throws StepError.
void MergeFileLedger(sqlite3 *db, const char *schema, const QString &path);

} // namespace quilvo
