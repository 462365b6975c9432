#pragma once
// The connection dialog's fields as typed, and the server they name.
#include "analyzer/store/ClickHouseClient.h"
#include <QString>
#include <optional>

namespace quilvo {

struct ConnectionFields {
    QString host;
    QString port;
    QString database;
    QString cluster; // empty: one server
    QString user;
    QString password;
};

// The server of fields (each trimmed but the password, which is taken as typed),
// or nullopt with a Japanese notice naming what to correct in error. Names
// follow the rules of a server's location (StoreLocation): the host letters,
// digits, '_', '.' and '-', the others plain names.
std::optional<ClickHouseEndpoint> EndpointOfFields(const ConnectionFields &fields, QString &error);

// The fields showing endpoint (its password as it holds it).
ConnectionFields FieldsOfEndpoint(const ClickHouseEndpoint &endpoint);

} // namespace quilvo
