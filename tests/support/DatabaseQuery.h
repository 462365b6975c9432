#pragma once
// Reads a database file outside the code under test, for assertions.
#include <QString>
#include <QStringList>

namespace quilvo::test {

// The first column of every row of sql over the file at database, read-only;
// NULL as the text "NULL". Empty when the file cannot be opened.
QStringList Query(const QString &database, const char *sql);

} // namespace quilvo::test
