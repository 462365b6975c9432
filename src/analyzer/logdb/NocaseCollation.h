#pragma once
// SQLite's NOCASE order, computed faster: equal 8-byte runs are skipped whole
// and only A-Z are folded after that, as SQLite folds them. Orders exactly as
// the built-in collation, so an index built with it is the same index, byte
// for byte, and every other connection reads it with the built-in one.
#include <sqlite3.h>

namespace quilvo {

// The comparison itself: <0, 0 or >0 as SQLite's NOCASE gives for the two texts.
int CompareNocase(int length1, const void *text1, int length2, const void *text2);

// Replaces NOCASE on db (for the connection's life). Throws StepError.
void UseFastNocase(sqlite3 *db);

} // namespace quilvo
