#pragma once
// A failed request to a ClickHouse server, in the client's own words with the
// server's message after them.
#include "common/ErrorReport.h"
#include <QString>

namespace quilvo {

// What went wrong with a request. Its StepError number is
// file_error::kCauseInDescription: the description names the cause itself
// (the server's own codes would read as file or SQLite numbers), and the
// server's code is kept apart in serverCode().
class ClickHouseError : public StepError {
public:
    enum class Kind {
        CannotConnect, // "cannot connect to the ClickHouse server at HOST:PORT (...)"
        Refused,       // "the ClickHouse server refused the request: <server text>"
        NoAnswer,      // "the ClickHouse server did not answer within N s"
        Broken,        // "the connection to the ClickHouse server at HOST:PORT broke (...)"
        Cancelled,     // "cancelled"
    };
    ClickHouseError(Kind kind, const QString &description, int serverCode = 0)
        : StepError(description, file_error::kCauseInDescription), m_kind(kind), m_serverCode(serverCode) {}
    Kind kind() const { return m_kind; }
    // The server's "Code: N" (60 an unknown table, 81 an unknown database,
    // 193 a wrong password ...), 0 when the server sent none.
    int serverCode() const { return m_serverCode; }
private:
    Kind m_kind;
    int m_serverCode;
};

} // namespace quilvo
