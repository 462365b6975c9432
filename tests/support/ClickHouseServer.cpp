/*
 * Brings up real clickhouse-server processes for tests. StartCluster draws free ports, writes a
 * configuration into each server's own folder, launches the servers, and then polls each over HTTP
 * until it answers a query; Start is a cluster of one. The configuration must be on disk before
 * the launch, since the process is only given its path. If a log shows that a port was lost, the
 * attempt is repeated with new ports; other failures end the start. Servers of a failed attempt
 * are stopped by their destructors.
 */
#include "ClickHouseServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace quilvo::test {

namespace {

const QString kProgram = QStringLiteral("/usr/sbin/clickhouse-server");
// One limit for a whole attempt, not for each server: all servers of a cluster share the deadline.
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr int kStopGraceMs = 5'000;
// A port found free may be taken by someone else before the server binds it.
constexpr int kStartAttempts = 3;

// count distinct ports nobody listens on now, each held while the others are
// found. They lie below the kernel's ephemeral range (32768 and up), from
// which every outgoing connection of the parallel tests takes its own port.
std::vector<int> FreePorts(int count)
{
    constexpr int kFirst = 20'000;
    constexpr int kLast = 32'000;
    std::vector<std::unique_ptr<QTcpServer>> held;
    std::vector<int> ports;
    for (int tries = 0; int(ports.size()) < count && tries < 1000; ++tries) {
        // The upper bound is exclusive, so ports run from 20000 to 31999.
        const int port = kFirst + int(QRandomGenerator::global()->bounded(kLast - kFirst));
        auto server = std::make_unique<QTcpServer>();
        // Listening also fails on a port already in held, which is what keeps the result free of
        // duplicates.
        if (!server->listen(QHostAddress::LocalHost, quint16(port)))
            continue;
        ports.push_back(port);
        held.push_back(std::move(server));
    }
    // The held sockets close on return, which frees the ports for the servers. Fewer ports than
    // asked for counts as none.
    return int(ports.size()) == count ? ports : std::vector<int>{};
}

// A server that could not bind one of its ports says so in its log; 18.16
// may keep running without answering on the others.
bool LostPort(const QString &logTail)
{
    return logTail.contains(QLatin1String("Address already in use"));
}

bool WriteFile(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0;
}

QString UsersXml()
{
    // The configuration holds only the hash of the password, in hex; the clear text is what a
    // client sends.
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray(ClickHouseServer::kPassword), QCryptographicHash::Sha256);
    // Shared by both users: it limits them to connections from 127.0.0.1. It brings its own
    // indentation, so its placeholder stands at the start of a line.
    const QString user = QStringLiteral(R"(      <networks><ip>127.0.0.1</ip></networks>
      <profile>default</profile>
      <quota>default</quota>
)");
    return QStringLiteral(R"(<?xml version="1.0"?>
<yandex>
  <profiles><default/></profiles>
  <users>
    <default>
      <password></password>
%1    </default>
    <%2>
      <password_sha256_hex>%3</password_sha256_hex>
%1    </%2>
  </users>
  <quotas><default/></quotas>
</yandex>
)")
        .arg(user, QLatin1String(ClickHouseServer::kPasswordUser), QString::fromLatin1(hash.toHex()));
}

} // namespace

QString ClickHouseServer::MissingReason()
{
    if (QFileInfo(kProgram).isExecutable())
        return {};
    return QStringLiteral("%1 is not installed (Debian's clickhouse-server package; scripts/setup.sh installs it)")
        .arg(kProgram);
}

std::unique_ptr<ClickHouseServer> ClickHouseServer::Start(QString &error)
{
    auto servers = StartCluster(1, error);
    return servers.empty() ? nullptr : std::move(servers.front());
}

std::vector<std::unique_ptr<ClickHouseServer>> ClickHouseServer::StartCluster(int shards, QString &error)
{
    for (int attempt = 1; attempt <= kStartAttempts; ++attempt) {
        // Three ports per server: server i has HTTP at 3i, TCP at 3i+1 and interserver at 3i+2.
        // With two shards, the second server takes indices 3, 4 and 5.
        const std::vector<int> ports = FreePorts(3 * shards);
        if (ports.empty()) {
            error = QStringLiteral("no free port on 127.0.0.1");
            return {};
        }
        // Built before any server is configured, because each server's file lists the TCP ports of
        // all shards, its own included.
        QString clusterShards;
        for (int i = 0; i < shards; ++i)
            clusterShards += QStringLiteral("      <shard><replica><host>127.0.0.1</host><port>%1</port>"
                                            "</replica></shard>\n")
                                 .arg(ports[3 * i + 1]);
        std::vector<std::unique_ptr<ClickHouseServer>> servers;
        bool started = true;
        for (int i = 0; i < shards && started; ++i) {
            // The constructor is private, so make_unique cannot be used here.
            servers.emplace_back(new ClickHouseServer);
            ClickHouseServer &server = *servers.back();
            if (!server.m_folder.isValid()) {
                error = QStringLiteral("cannot create a folder under %1").arg(QStringLiteral(QUILVO_BUILD_DIR));
                return {};
            }
            server.writeConfiguration({ports[3 * i], ports[3 * i + 1], ports[3 * i + 2]}, clusterShards);
            started = server.launch(error);
        }
        // All started at once: their start-ups overlap.
        const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        // After one failure the && skips the wait for the remaining servers, and error keeps the
        // first reason.
        for (auto &server : servers)
            started = started && server->waitUntilAnswering(deadline, error);
        if (started)
            return servers;
        // A server that lost a port to another program: again with other ports.
        const bool lostPort = std::any_of(servers.begin(), servers.end(),
                                          [](const auto &server) { return LostPort(server->logTail()); });
        if (!lostPort)
            return {};
    }
    // Each attempt lost a port; error still holds the reason from the last one.
    return {};
}

ClickHouseServer::ClickHouseServer() : m_folder(QStringLiteral(QUILVO_BUILD_DIR "/clickhouse-XXXXXX")) {}

// The process must end before the members go: m_folder, declared first, is destroyed last and
// removes the data folder the server was writing to.
ClickHouseServer::~ClickHouseServer()
{
    stop();
}

// User and database are left at the defaults of ClickHouseEndpoint. The port is 0 until
// writeConfiguration() has run.
ClickHouseEndpoint ClickHouseServer::endpoint() const
{
    ClickHouseEndpoint endpoint;
    endpoint.host = QStringLiteral("127.0.0.1");
    endpoint.port = m_httpPort;
    endpoint.connectTimeout = std::chrono::seconds(2);
    endpoint.readTimeout = std::chrono::seconds(30);
    return endpoint;
}

ClickHouseEndpoint ClickHouseServer::endpointOf(const QString &user, const QString &password) const
{
    ClickHouseEndpoint result = endpoint();
    result.user = user;
    result.password = password;
    return result;
}

void ClickHouseServer::writeConfiguration(const Ports &ports, const QString &clusterShards)
{
    // Kept here because endpoint() builds the address from it, also for the start-up probe. The
    // interserver port is needed only in the configuration.
    m_httpPort = ports.http;
    m_tcpPort = ports.tcp;
    const QString dir = m_folder.path();
    // The server's own time zone is not UTC, so a DateTime that does not
    // declare its zone shows up as shifted times in the tests.
    const QString config = QStringLiteral(R"(<?xml version="1.0"?>
<yandex>
  <logger>
    <level>information</level>
    <log>%1/server.log</log>
    <errorlog>%1/server.err.log</errorlog>
    <console>0</console>
  </logger>
  <listen_host>127.0.0.1</listen_host>
  <http_port>%2</http_port>
  <tcp_port>%3</tcp_port>
  <interserver_http_port>%4</interserver_http_port>
  <interserver_http_host>127.0.0.1</interserver_http_host>
  <path>%1/data/</path>
  <tmp_path>%1/data/tmp/</tmp_path>
  <user_files_path>%1/data/user_files/</user_files_path>
  <format_schema_path>%1/data/format_schemas/</format_schema_path>
  <users_config>%1/users.xml</users_config>
  <default_profile>default</default_profile>
  <default_database>default</default_database>
  <timezone>Asia/Tokyo</timezone>
  <mark_cache_size>67108864</mark_cache_size>
  <uncompressed_cache_size>67108864</uncompressed_cache_size>
  <max_concurrent_queries>50</max_concurrent_queries>
  <mlock_executable>false</mlock_executable>
  <remote_servers>
    <%5>
%6    </%5>
  </remote_servers>
</yandex>
)")
                               .arg(dir)
                               .arg(ports.http)
                               .arg(ports.tcp)
                               .arg(ports.interserver)
                               .arg(QLatin1String(kCluster), clusterShards);
    WriteFile(dir + QStringLiteral("/config.xml"), config);
    WriteFile(dir + QStringLiteral("/users.xml"), UsersXml());
}

bool ClickHouseServer::launch(QString &error)
{
    const QString dir = m_folder.path();
    m_process.setWorkingDirectory(dir);
    m_process.setStandardOutputFile(dir + QStringLiteral("/console.log"));
    // Both streams share console.log; appending keeps the error output from emptying the file.
    m_process.setStandardErrorFile(dir + QStringLiteral("/console.log"), QIODevice::Append);
    // A test process that crashes or is killed takes its server with it.
    m_process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Taken before the start, so that m_startupTime includes creating the process.
    m_launched = std::chrono::steady_clock::now();
    m_process.start(kProgram, {QStringLiteral("--config-file=") + dir + QStringLiteral("/config.xml")});
    // This only tells that the program runs. Whether it answers queries is left to
    // waitUntilAnswering(), so several servers can start up side by side.
    if (m_process.waitForStarted())
        return true;
    error = QStringLiteral("cannot start %1: %2").arg(kProgram, m_process.errorString());
    return false;
}

bool ClickHouseServer::waitUntilAnswering(std::chrono::steady_clock::time_point deadline, QString &error)
{
    // Shorter timeouts than the tests get, so one stuck attempt does not keep the loop from
    // looking at the process and the deadline again.
    ClickHouseEndpoint probe = endpoint();
    probe.connectTimeout = std::chrono::milliseconds(500);
    probe.readTimeout = std::chrono::seconds(5);
    ClickHouseClient client(probe);
    QString lastError;
    while (std::chrono::steady_clock::now() < deadline) {
        if (m_process.state() == QProcess::NotRunning || LostPort(logTail())) {
            error = QStringLiteral("clickhouse-server did not start (%1):\n%2").arg(m_folder.path(), logTail());
            return false;
        }
        try {
            if (client.query("SELECT 1") == "1\n") {
                // Servers of a cluster are polled one after the other, so the time of a later one
                // can include the wait for those before it.
                m_startupTime = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - m_launched);
                return true;
            }
        } catch (const StepError &failure) {
            // A refused connection is normal while the server starts; the text is kept only for
            // the message after a timeout.
            lastError = failure.description();
        }
        QThread::msleep(20);
    }
    error = QStringLiteral("clickhouse-server did not answer SELECT 1 within %1 s (%2):\n%3")
                .arg(std::chrono::seconds(kStartTimeout).count())
                .arg(lastError, logTail());
    return false;
}

QString ClickHouseServer::logTail() const
{
    QString tail;
    for (const char *name : {"console.log", "server.err.log"}) {
        QFile file(m_folder.path() + QLatin1Char('/') + QLatin1String(name));
        if (file.open(QIODevice::ReadOnly)) {
            const qint64 size = file.size();
            // At most the last 2000 bytes of each log: a file of 5000 bytes is read from 3000, one
            // of 500 from 0. A log that cannot be opened is left out.
            file.seek(std::max<qint64>(0, size - 2000));
            tail += QString::fromUtf8(file.readAll());
        }
    }
    return tail;
}

void ClickHouseServer::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // A frozen server does not act on SIGTERM until it is continued, so it uses up the grace
    // period of 5 seconds and is then ended by SIGKILL, which works on a stopped process too.
    m_process.terminate();
    if (!m_process.waitForFinished(kStopGraceMs)) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void ClickHouseServer::crash()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    // Waiting lets QProcess notice the end, so a later stop(), also from the destructor, returns
    // at once.
    m_process.waitForFinished();
}

void ClickHouseServer::freeze()
{
    // The check matters: processId() is 0 without a process, and kill() with 0 would signal the
    // test's own process group.
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), SIGSTOP);
}

void ClickHouseServer::thaw()
{
    // Guarded for the same reason as in freeze(); continuing a server that is not frozen has no
    // effect on it.
    if (m_process.state() != QProcess::NotRunning)
        ::kill(pid_t(m_process.processId()), SIGCONT);
}

} // namespace quilvo::test
