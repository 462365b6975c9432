#pragma once
// What the connection tests share: a server of their own, ports where nothing
// or a silent listener waits, fresh databases, and the settings file's bytes.
#include "analyzer/store/ClickHouseClient.h"
#include <QByteArray>
#include <QString>

namespace quilvo::test {

// A port on 127.0.0.1 that nobody listens on.
int FreePort();

// The settings file of the analyzer as it lies on the disk.
QByteArray AnalyzerSettingsBytes();

// database made anew, empty.
void FreshDatabase(ClickHouseClient &client, const QString &database);
// A table WWW in database whose columns are not those of a log table.
void CreateOtherTableWww(ClickHouseClient &client, const QString &database);
// Whether database holds a table WWW.
bool HasTableWww(ClickHouseClient &client, const QString &database);

} // namespace quilvo::test
