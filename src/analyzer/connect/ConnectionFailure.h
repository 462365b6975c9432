#pragma once
// The error report's text of a failed step of the connection check: what went
// wrong in Japanese, then the client's and the server's own text in
// parentheses. No text holds the password: the client never puts it into one.
#include "analyzer/store/ClickHouseClient.h"
#include <QString>

namespace quilvo {

class StepError;

// What the check was doing when the error came.
enum class ConnectionStep {
    Connect,      // the first query: the server, the user, the password, the database
    CheckTable,   // the cluster, whether the table WWW is there, the rights to make it
    CheckColumns, // the columns of WWW
    CreateTable,  // making WWW
    Open,         // opening the store on it
};

QString ConnectionFailureText(const StepError &error, const ClickHouseEndpoint &endpoint, ConnectionStep step);

} // namespace quilvo
