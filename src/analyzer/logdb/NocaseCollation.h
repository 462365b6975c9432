#pragma once
// SQLite's NOCASE order, computed faster: equal 8-byte runs without a NUL are
// skipped whole and only A-Z are folded after that, as SQLite folds them; as
// in SQLite, a NUL in both texts at one place ends the comparison of bytes
// and the lengths decide. Orders exactly as the built-in collation, so an
// index built with it is the same index, byte for byte, and every other
// connection reads it with the built-in one.
#include <sqlite3.h>
#include <string>
#include <string_view>

namespace quilvo {

// The comparison itself: <0, 0 or >0 as SQLite's NOCASE gives for the two texts.
int CompareNocase(int length1, const void *text1, int length2, const void *text2);

// key: the bytes NOCASE compares of text, equal for exactly the texts it
// finds equal (ASCII letters small, every byte after a NUL zero). Returns
// whether text holds a capital or a NUL: a text with neither is the largest
// of the texts NOCASE finds equal to it.
bool NocaseKeyInto(std::string &key, std::string_view text);

// Replaces NOCASE on db (for the connection's life). Throws StepError.
void UseFastNocase(sqlite3 *db);

} // namespace quilvo
