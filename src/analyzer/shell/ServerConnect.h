#pragma once
// Asks where to connect and opens the server's store there. GUI thread only.
#include "analyzer/store/ServerConnection.h"
#include <optional>

class QWidget;

namespace quilvo {

// The error box of the server commands.
inline const QString kServerErrorTitle = QStringLiteral("接続ｴﾗｰ");

// The address asked for (clickhouse://user@host:port/database), the password
// from the environment (QUILVO_CLICKHOUSE_PASSWORD), the store opened and
// checked off this thread. nullopt when cancelled or refused (the refusal
// shown in the "接続ｴﾗｰ" box).
std::optional<ServerConnection> AskServerConnection(QWidget &parent);

} // namespace quilvo
