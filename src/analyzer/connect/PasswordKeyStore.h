#pragma once
// The passwords the user asked to keep: in the desktop's key store through
// QtKeychain (Secret Service on Linux, the credential store on Windows), keyed
// by user@host:port, never in the settings file. Where no key store answers, a
// password kept is held in this process's memory for the session only.
// QtKeychain's jobs are asynchronous: each runs with the caller's event loop
// running and is given up after kTimeout, so no window waits on a key store
// that never answers. done is called once, on the thread that asked.
#include "analyzer/store/ClickHouseClient.h"
#include <QObject>
#include <QString>
#include <chrono>
#include <functional>

namespace quilvo {

class PasswordKeyStore : public QObject {
    Q_OBJECT
public:
    // Room for a desktop that asks the user to unlock its key store first.
    static constexpr std::chrono::seconds kTimeout{15};

    enum class Outcome {
        Done,        // read, written or forgotten in the key store
        Session,     // read: from this session's memory
        NotFound,    // read: nothing kept for the key
        Unavailable, // no key store answered (detail says why); a written password is kept for the session
    };
    struct Answer {
        Outcome outcome = Outcome::NotFound;
        QString password; // read: what was kept
        QString detail;   // Unavailable: the key store's own words
    };
    using Done = std::function<void(const Answer &)>;

    explicit PasswordKeyStore(QObject *parent = nullptr) : QObject(parent) {}

    // "user@host:port"
    static QString KeyOf(const ClickHouseEndpoint &endpoint);

    // The session's memory first, then the key store.
    void read(const QString &key, Done done);
    // Into the key store and the session's memory.
    void write(const QString &key, const QString &password, Done done);
    // Out of both; a key store that has nothing for the key counts as done.
    void forget(const QString &key, Done done);
};

// The notice that a password asked to be kept is kept for this session only.
QString SessionOnlyNotice(const QString &detail);

} // namespace quilvo
