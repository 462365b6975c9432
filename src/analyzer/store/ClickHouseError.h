#pragma once
// A failed request to a ClickHouse server, in the client's own words with the
// server's message after them.
#include "common/ErrorReport.h"
#include <QString>

namespace quilvo {

// What went wrong with a request. Its StepError number is the kind's
// (file_error::kServerUnreachable ...; cancelled: kCauseInDescription), so that
// the windows' error report leads with the cause in Japanese; the server's own
// code (which would read as a file or SQLite number) is kept apart in serverCode().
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
        : StepError(description, NumberOf(kind)), m_kind(kind), m_serverCode(serverCode) {}
    Kind kind() const { return m_kind; }
    // The server's "Code: N" (60 an unknown table, 81 an unknown database,
    // 193 a wrong password ...), 0 when the server sent none.
    int serverCode() const { return m_serverCode; }
private:
    static int NumberOf(Kind kind)
    {
        switch (kind) {
        case Kind::CannotConnect:
            return file_error::kServerUnreachable;
        case Kind::Refused:
            return file_error::kServerRefused;
        case Kind::NoAnswer:
            return file_error::kServerSilent;
        case Kind::Broken:
            return file_error::kServerBroken;
        case Kind::Cancelled:
            break;
        }
        return file_error::kCauseInDescription;
    }

    Kind m_kind;
    int m_serverCode;
};

} // namespace quilvo
