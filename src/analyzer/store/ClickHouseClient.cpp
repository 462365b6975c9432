#include "analyzer/store/ClickHouseClient.h"

#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <exception>

namespace quilvo {

namespace {

// Pieces of this size keep the callbacks few at a million rows a second.
constexpr std::size_t kPieceSize = std::size_t{1} << 20;
// A streamed answer's last bytes are held back until its end: an error the
// server meets after it began to answer is appended there, after the rows.
constexpr std::size_t kHeldTail = std::size_t{64} << 10;
// What an error answer keeps of the server's text.
constexpr std::size_t kErrorTextLimit = std::size_t{64} << 10;
constexpr long kReceiveBufferSize = 512L << 10;
constexpr long kSendBufferSize = 2L << 20; // libcurl's largest
// KILL QUERY runs while the user waits for the cancel to take effect.
constexpr long kKillConnectTimeoutMs = 2'000;
constexpr long kKillTimeoutMs = 5'000;
// The longest wait for the socket before the progress callback (the cancel
// check, the read timeout) is asked again.
constexpr int kPollMs = 100;

void InitCurlOnce()
{
    static const bool initialized = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)initialized;
}

std::string Escape(CURL *curl, const std::string &text)
{
    char *escaped = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    std::string result = escaped ? escaped : "";
    curl_free(escaped);
    return result;
}

QString HostAndPort(const ClickHouseEndpoint &endpoint)
{
    const QString host = endpoint.host.contains(QLatin1Char(':')) ? QLatin1Char('[') + endpoint.host + QLatin1Char(']')
                                                                   : endpoint.host;
    return host + QLatin1Char(':') + QString::number(endpoint.port);
}

long SecondsRoundedUp(std::chrono::milliseconds duration)
{
    return std::max<long>(1, static_cast<long>((duration.count() + 999) / 1000));
}

// The server's error text without its trailing type name and line end:
// "Code: 62, e.displayText() = DB::Exception: Syntax error ..." (18.16), or
// "Code: 62. DB::Exception: Syntax error ... (version ...)" (later versions).
QString ServerText(std::string_view body)
{
    QString text = QString::fromUtf8(body.data(), static_cast<qsizetype>(body.size())).trimmed();
    static const QString typeSuffix = QStringLiteral(", e.what() = DB::Exception");
    if (text.endsWith(typeSuffix))
        text.chop(typeSuffix.size());
    return text;
}

int ServerCode(const QString &text)
{
    static const QRegularExpression code(QStringLiteral("^Code: (\\d+)[,.]"));
    const QRegularExpressionMatch match = code.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

ClickHouseError Refusal(std::string_view body)
{
    const QString text = ServerText(body);
    return ClickHouseError(ClickHouseError::Kind::Refused,
                           QStringLiteral("the ClickHouse server refused the request: ") + text, ServerCode(text));
}

void PostStatement(CURL *curl, const std::string &sql)
{
    curl_easy_reset(curl);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, sql.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sql.size()));
}

// Where in an answer's end the error the server appended starts, or npos:
// the first "Code: N" there that opens an exception text, in an answer that
// ends with a line end as the server's text does.
std::size_t AppendedErrorStart(std::string_view answer)
{
    static const QRegularExpression opening(
        QStringLiteral("^Code: \\d+(, e\\.displayText\\(\\) = |\\. )DB::Exception: "));
    if (answer.empty() || answer.back() != '\n')
        return std::string_view::npos;
    const std::size_t from = answer.size() > kHeldTail ? answer.size() - kHeldTail : 0;
    constexpr std::string_view code = "Code: ";
    for (std::size_t at = answer.find(code, from); at != std::string_view::npos; at = answer.find(code, at + 1)) {
        const std::string_view opened = answer.substr(at, 100);
        if (opening.match(QString::fromUtf8(opened.data(), static_cast<qsizetype>(opened.size()))).hasMatch())
            return at;
    }
    return std::string_view::npos;
}

// What curl_easy_perform does, but waiting at most kPollMs at a time:
// curl_easy_perform asks the progress callback only about once a second
// while no byte moves, too seldom for a cancel to end a silent query at once.
CURLcode PerformPolled(CURLM *multi, CURL *curl)
{
    CURLMcode code = curl_multi_add_handle(multi, curl);
    int running = 1;
    while (code == CURLM_OK) {
        code = curl_multi_perform(multi, &running);
        if (code != CURLM_OK || running == 0)
            break;
        code = curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
    CURLcode result = code == CURLM_OUT_OF_MEMORY ? CURLE_OUT_OF_MEMORY : CURLE_FAILED_INIT;
    int waiting = 0;
    while (const CURLMsg *message = curl_multi_info_read(multi, &waiting)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == curl)
            result = message->data.result;
    }
    curl_multi_remove_handle(multi, curl);
    return result;
}

} // namespace

struct ClickHouseClient::Handle {
    Handle()
    {
        InitCurlOnce();
        curl = curl_easy_init();
        multi = curl_multi_init();
        if (!curl || !multi) {
            curl_easy_cleanup(curl);
            curl_multi_cleanup(multi);
            throw ClickHouseError(ClickHouseError::Kind::CannotConnect,
                                  QStringLiteral("cannot start an HTTP client (libcurl)"));
        }
    }
    ~Handle()
    {
        curl_multi_cleanup(multi);
        curl_easy_cleanup(curl);
    }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    CURL *curl = nullptr;
    CURLM *multi = nullptr; // keeps the connection between requests
};

struct ClickHouseClient::Request {
    CURL *curl = nullptr;
    const std::atomic<bool> *cancelled = nullptr;
    const std::function<bool()> *cancelCheck = nullptr; // null: none
    bool checkCancelled = false;                        // the check answered true
    // The answer: whole in body, or streamed to onData with body holding what is not handed over yet.
    const std::function<bool(std::string_view)> *onData = nullptr;
    std::string body;
    long status = 0;
    bool stopped = false; // onData asked to stop
    // The request's body when it is streamed from produce.
    const std::function<bool(std::string &)> *produce = nullptr;
    std::string piece;
    std::size_t sent = 0;
    bool produced = false;
    std::exception_ptr failure; // thrown by a callback of the caller's
    // The read timeout: nothing sent or received for this long once connected.
    // libcurl's low speed limit averages over several seconds, so a query that
    // answers nothing would still count the bytes of its own statement.
    std::chrono::milliseconds readTimeout{0};
    std::chrono::steady_clock::time_point lastActivity = std::chrono::steady_clock::now();
    curl_off_t lastReceived = 0;
    curl_off_t lastSent = 0;
    bool timedOut = false;

    bool handOver(std::size_t count)
    {
        try {
            if (!(*onData)(std::string_view(body.data(), count))) {
                stopped = true;
                return false;
            }
        } catch (...) {
            failure = std::current_exception();
            return false;
        }
        body.erase(0, count);
        return true;
    }

    static std::size_t OnWrite(char *data, std::size_t size, std::size_t count, void *user)
    {
        auto &request = *static_cast<Request *>(user);
        const std::size_t bytes = size * count;
        if (request.status == 0)
            curl_easy_getinfo(request.curl, CURLINFO_RESPONSE_CODE, &request.status);
        if (request.status >= 400 || !request.onData) {
            const std::size_t room = request.status >= 400 && request.body.size() < kErrorTextLimit
                                         ? kErrorTextLimit - request.body.size()
                                         : bytes;
            request.body.append(data, std::min(bytes, room));
            return bytes;
        }
        request.body.append(data, bytes);
        if (request.body.size() >= kPieceSize + kHeldTail && !request.handOver(request.body.size() - kHeldTail))
            return 0;
        return bytes;
    }

    static std::size_t OnRead(char *buffer, std::size_t size, std::size_t count, void *user)
    {
        auto &request = *static_cast<Request *>(user);
        while (request.sent == request.piece.size()) {
            if (request.produced)
                return 0;
            request.piece.clear();
            request.sent = 0;
            try {
                request.produced = !(*request.produce)(request.piece);
            } catch (...) {
                request.failure = std::current_exception();
                return CURL_READFUNC_ABORT;
            }
        }
        const std::size_t bytes = std::min(size * count, request.piece.size() - request.sent);
        std::memcpy(buffer, request.piece.data() + request.sent, bytes);
        request.sent += bytes;
        return bytes;
    }

    // libcurl calls it often while bytes move, and about once a second when none do.
    static int OnProgress(void *user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent)
    {
        auto &request = *static_cast<Request *>(user);
        if (request.cancelled->load())
            return 1;
        if (request.cancelCheck && (*request.cancelCheck)()) {
            request.checkCancelled = true;
            return 1;
        }
        const auto now = std::chrono::steady_clock::now();
        curl_off_t connectTime = 0;
        curl_easy_getinfo(request.curl, CURLINFO_CONNECT_TIME_T, &connectTime);
        // Until connected the connect timeout rules; a reused connection
        // tells no connect time, but it has sent the request.
        if (received != request.lastReceived || sent != request.lastSent || (connectTime == 0 && sent == 0)) {
            request.lastReceived = received;
            request.lastSent = sent;
            request.lastActivity = now;
            return 0;
        }
        request.timedOut = now - request.lastActivity >= request.readTimeout;
        return request.timedOut ? 1 : 0;
    }
};

ClickHouseClient::ClickHouseClient(ClickHouseEndpoint endpoint)
    : m_endpoint(std::move(endpoint)), m_handle(std::make_unique<Handle>())
{
}

ClickHouseClient::~ClickHouseClient() = default;

QString ClickHouseLocationText(const ClickHouseEndpoint &endpoint)
{
    QString text = QStringLiteral("clickhouse://") + endpoint.user + QLatin1Char('@') + HostAndPort(endpoint) +
                   QLatin1Char('/') + endpoint.database;
    if (!endpoint.cluster.isEmpty())
        text += QStringLiteral("?cluster=") + endpoint.cluster;
    return text;
}

QString ClickHouseClient::location() const
{
    return ClickHouseLocationText(m_endpoint);
}

void ClickHouseClient::setSetting(const std::string &name, const std::string &value)
{
    const auto same = std::find_if(m_settings.begin(), m_settings.end(),
                                   [&](const auto &setting) { return setting.first == name; });
    if (same != m_settings.end())
        same->second = value;
    else
        m_settings.emplace_back(name, value);
}

std::string ClickHouseClient::urlFor(const std::string &queryId, const std::string &extra) const
{
    std::string url = "http://" + HostAndPort(m_endpoint).toStdString() + "/?database=" +
                      Escape(m_handle->curl, m_endpoint.database.toStdString()) + "&query_id=" + queryId;
    for (const auto &[name, value] : m_settings)
        url += '&' + Escape(m_handle->curl, name) + '=' + Escape(m_handle->curl, value);
    return url + extra;
}

void ClickHouseClient::execute(const std::string &sql)
{
    query(sql);
}

std::string ClickHouseClient::query(const std::string &sql)
{
    Request request;
    PostStatement(m_handle->curl, sql);
    // The server answers only when the query is done, so an error has its own status, never mixed into rows.
    perform(request, "&wait_end_of_query=1");
    return std::move(request.body);
}

void ClickHouseClient::queryStreamed(const std::string &sql,
                                     const std::function<bool(std::string_view piece)> &onData)
{
    Request request;
    request.onData = &onData;
    request.body.reserve(kPieceSize + kHeldTail + kReceiveBufferSize);
    PostStatement(m_handle->curl, sql);
    perform(request, {});
    if (request.stopped)
        return;
    const std::size_t error = AppendedErrorStart(request.body);
    if (error != std::string::npos)
        throw Refusal(std::string_view(request.body).substr(error));
    if (!request.body.empty() && !request.handOver(request.body.size()) && request.failure)
        std::rethrow_exception(request.failure);
}

void ClickHouseClient::insertStreamed(const std::string &insertSql,
                                      const std::function<bool(std::string &piece)> &produce)
{
    Request request;
    request.produce = &produce;
    request.piece.reserve(kPieceSize + kPieceSize / 4);
    curl_easy_reset(m_handle->curl);
    curl_easy_setopt(m_handle->curl, CURLOPT_POST, 1L);
    curl_easy_setopt(m_handle->curl, CURLOPT_READFUNCTION, &Request::OnRead);
    curl_easy_setopt(m_handle->curl, CURLOPT_READDATA, &request);
    curl_easy_setopt(m_handle->curl, CURLOPT_UPLOAD_BUFFERSIZE, kSendBufferSize);
    // A body read from a callback cannot be sent again on another connection
    // when a kept one turns out closed by the server.
    curl_easy_setopt(m_handle->curl, CURLOPT_FRESH_CONNECT, 1L);
    perform(request, "&query=" + Escape(m_handle->curl, insertSql));
}

void ClickHouseClient::perform(Request &request, const std::string &extraParameters)
{
    if (checkCancel())
        throw ClickHouseError(ClickHouseError::Kind::Cancelled, QStringLiteral("cancelled"));
    CURL *curl = m_handle->curl;
    request.curl = curl;
    request.cancelled = &m_cancelled;
    request.cancelCheck = m_cancelCheck ? &m_cancelCheck : nullptr;
    request.readTimeout = m_endpoint.readTimeout;
    const std::string queryId = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    const std::string url = urlFor(queryId, extraParameters);
    const std::string user = m_endpoint.user.toStdString();
    const std::string password = m_endpoint.password.toStdString();
    const long readSeconds = SecondsRoundedUp(m_endpoint.readTimeout);
    char curlError[CURL_ERROR_SIZE] = {};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Straight to the server: a proxy from the environment would also see the password.
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_endpoint.connectTimeout.count()));
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, curlError);
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferSize);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &Request::OnWrite);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &request);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Request::OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &request);
    // No "Expect: 100-continue" round trip before a large body; a streamed body goes in chunks.
    curl_slist *headers = curl_slist_append(nullptr, "Expect:");
    // Not the form type libcurl would name: the body is a statement or rows, never form fields.
    headers = curl_slist_append(headers, "Content-Type: text/plain; charset=UTF-8");
    if (request.produce)
        headers = curl_slist_append(headers, "Transfer-Encoding: chunked");
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);

    {
        const std::lock_guard lock(m_queryIdLock);
        m_queryId = queryId;
    }
    const CURLcode result = PerformPolled(m_handle->multi, curl);
    {
        const std::lock_guard lock(m_queryIdLock);
        m_queryId.clear();
    }
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, nullptr);
    curl_slist_free_all(headers);
    if (request.status == 0)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &request.status);

    if (request.checkCancelled) {
        m_cancelled = true;
        killQuery(queryId); // closing the connection leaves it running
    }
    if (request.failure)
        std::rethrow_exception(request.failure);
    if (m_cancelled)
        throw ClickHouseError(ClickHouseError::Kind::Cancelled, QStringLiteral("cancelled"));
    if (request.stopped)
        return;
    // Also when the server answered before it took the whole body (a bad row in an INSERT) and closed.
    if (request.status >= 400)
        throw Refusal(request.body.empty() ? "HTTP status " + std::to_string(request.status) : request.body);
    if (result == CURLE_OK)
        return;
    const QString detail = QString::fromUtf8(curlError[0] ? curlError : curl_easy_strerror(result));
    curl_off_t connectTime = 0;
    curl_easy_getinfo(curl, CURLINFO_CONNECT_TIME_T, &connectTime);
    const bool connected = connectTime > 0;
    if (result == CURLE_COULDNT_CONNECT || result == CURLE_COULDNT_RESOLVE_HOST ||
        (result == CURLE_OPERATION_TIMEDOUT && !connected))
        throw ClickHouseError(ClickHouseError::Kind::CannotConnect,
                              QStringLiteral("cannot connect to the ClickHouse server at %1 (%2)")
                                  .arg(HostAndPort(m_endpoint), detail));
    if (request.timedOut) {
        killQuery(queryId); // or it goes on running on the server
        throw ClickHouseError(ClickHouseError::Kind::NoAnswer,
                              QStringLiteral("the ClickHouse server did not answer within %1 s").arg(readSeconds));
    }
    throw ClickHouseError(ClickHouseError::Kind::Broken,
                          QStringLiteral("the connection to the ClickHouse server at %1 broke (%2)")
                              .arg(HostAndPort(m_endpoint), detail));
}

void ClickHouseClient::cancel()
{
    m_cancelled = true;
    std::string queryId;
    {
        const std::lock_guard lock(m_queryIdLock);
        queryId = m_queryId;
    }
    if (!queryId.empty())
        killQuery(queryId);
}

bool ClickHouseClient::checkCancel()
{
    if (m_cancelCheck && m_cancelCheck())
        m_cancelled = true;
    return m_cancelled;
}

void ClickHouseClient::resetCancel()
{
    m_cancelled = false;
}

void ClickHouseClient::killQuery(const std::string &queryId) const
{
    // Closing the connection alone leaves a query that sends nothing yet (a
    // GROUP BY, a sleep) running on the server until it would answer.
    // The query's id is a UUID: no quote to escape.
    const std::string sql = "KILL QUERY WHERE query_id = '" + queryId + "'";
    const std::string url = "http://" + HostAndPort(m_endpoint).toStdString() + "/";
    const std::string user = m_endpoint.user.toStdString();
    const std::string password = m_endpoint.password.toStdString();
    Handle handle;
    CURL *curl = handle.curl;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROXY, "");
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS,
                     std::min(kKillConnectTimeoutMs, static_cast<long>(m_endpoint.connectTimeout.count())));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, kKillTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, sql.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION,
                     +[](char *, std::size_t size, std::size_t count, void *) { return size * count; });
    // Best effort: the request itself has already been ended on this side.
    curl_easy_perform(curl);
}

} // namespace quilvo
