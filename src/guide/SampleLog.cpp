/*
 * Writes an invented web server log whose content depends on nothing but the constants here.
 * WriteSampleLog walks through the days and hours, derives a request count from the two load
 * tables, and draws a time, a client and a weighted request for each line. One Sequence supplies
 * the random numbers, so adding, removing or reordering a draw changes the rest of the log.
 */
#include "guide/SampleLog.h"
#include <QDateTime>
#include <QFile>
#include <QTimeZone>
#include <array>
#include <cstdint>

namespace quilvo::guide {
namespace {

// A linear congruential generator: small, and the same on every platform.
class Sequence {
public:
    // Returns a value from 0 to n - 1; n must not be zero. The state wraps modulo 2^64, and the
    // upper bits are used because the low bits of such a generator repeat after short periods.
    std::uint32_t below(std::uint32_t n)
    {
        m_state = m_state * 6364136223846793005ull + 1442695040888963407ull;
        return std::uint32_t(m_state >> 33) % n;
    }

private:
    std::uint64_t m_state = 20240401;
};

struct Request {
    const char *method;
    const char *path;
    const char *status;
    int bytes;
    int weight;
};

constexpr std::array<Request, 16> kRequests{{
    {"GET", "/", "200", 5210, 10},
    {"GET", "/Default.htm", "200", 5210, 14},
    {"GET", "/products/index.html", "200", 8342, 9},
    {"GET", "/products/list.asp?cat=2", "200", 12877, 7},
    {"GET", "/news/2024.html", "200", 6620, 6},
    {"GET", "/support/faq.htm", "200", 9120, 5},
    {"POST", "/cgi-bin/contact.pl", "200", 1410, 2},
    {"GET", "/cgi-bin/search.pl?q=manual", "200", 3302, 3},
    {"GET", "/images/logo.gif", "304", 0, 12},
    {"GET", "/images/photo1.jpg", "200", 48211, 6},
    {"GET", "/css/site.css", "304", 0, 10},
    {"GET", "/download/manual.pdf", "200", 482113, 2},
    {"GET", "/old/index.htm", "404", 1245, 2},
    {"GET", "/admin/", "403", 1120, 1},
    {"GET", "/cgi-bin/report.pl", "500", 980, 1},
    {"HEAD", "/Default.htm", "200", 0, 1},
}};

constexpr std::array<const char *, 10> kClients{
    "192.168.1.10", "192.168.1.23", "192.168.1.57", "192.168.2.4",  "203.0.113.8",
    "203.0.113.41", "198.51.100.7", "198.51.100.99", "192.0.2.150", "203.0.113.200",
};

// Requests per hour of an ordinary weekday: quiet at night, busy in office hours.
constexpr std::array<int, 24> kHourLoad{1, 0, 0, 0, 0, 1, 2, 4, 9, 14, 15, 13, 9, 12, 15, 14, 12, 9, 6, 5, 4, 3, 2, 1};
// Each weekday's share of that load in tenths, Monday first: a busy Monday, a quiet weekend.
constexpr std::array<int, 7> kDayLoad{13, 10, 11, 9, 10, 4, 3};
constexpr int kDays = 14;

// Picks an entry with a chance of its weight over the total, which is 91. A draw of 30 loses 10,
// then 14, and the remaining 6 is below 9, so the third entry is returned.
const Request &PickRequest(Sequence &sequence)
{
    int total = 0;
    for (const Request &request : kRequests)
        total += request.weight;
    int at = int(sequence.below(std::uint32_t(total)));
    for (const Request &request : kRequests) {
        if (at < request.weight)
            return request;
        at -= request.weight;
    }
    return kRequests.back();
}

QByteArray Line(const char *client, const QDateTime &time, const Request &request)
{
    // The English locale keeps month names such as Apr independent of the system's language.
    const QString stamp = QLocale(QLocale::English).toString(time, QStringLiteral("dd/MMM/yyyy:HH:mm:ss"));
    return QByteArray(client) + " - - [" + stamp.toLatin1() + " +0900] \"" + request.method + ' ' + request.path +
           " HTTP/1.1\" " + request.status + ' ' + QByteArray::number(request.bytes) + "\r\n";
}

} // namespace

bool WriteSampleLog(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    Sequence sequence;
    // 2024-04-01 is a Monday; the times are written as Japan's local time.
    const QDateTime first(QDate(2024, 4, 1), QTime(0, 0), QTimeZone(9 * 3600));
    for (int day = 0; day < kDays; ++day) {
        const QDateTime date = first.addDays(day);
        const int dayLoad = kDayLoad[size_t(date.date().dayOfWeek() - 1)];
        for (int hour = 0; hour < 24; ++hour) {
            // Adding 0 to 9 before dividing by ten rounds up or down at random, keeping the
            // average. Monday at 9 gives 14 * 13 = 182, so 18 requests, or 19 when the draw is 8
            // or 9.
            const int requests = (kHourLoad[size_t(hour)] * dayLoad + int(sequence.below(10))) / 10;
            for (int i = 0; i < requests; ++i) {
                const QDateTime time = date.addSecs(hour * 3600 + int(sequence.below(3600)));
                const char *client = kClients[sequence.below(std::uint32_t(kClients.size()))];
                if (file.write(Line(client, time, PickRequest(sequence))) < 0)
                    return false;
            }
        }
    }
    // Writes are buffered, so a full disk may show only here.
    return file.flush();
}

} // namespace quilvo::guide
