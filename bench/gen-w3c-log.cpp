// gen-w3c-log N OUT [--seed S]: writes N requests of a realistic IIS W3C
// extended log (CR LF line ends) to OUT, with the request mix of gen-ncsa-log.
// Halfway through, IIS "restarts": a new header whose #Fields adds, drops and
// moves fields. Times are UTC, spaces in values are written as "+", empty
// values as "-". The same N and seed always give the same bytes.
#include "GeneratorRun.h"
#include "RequestModel.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

using namespace bench;

namespace {

const std::vector<Weighted> agents{
    {"Mozilla/5.0+(Windows+NT+10.0;+Win64;+x64)+AppleWebKit/537.36+(KHTML,+like+Gecko)+Chrome/120.0.0.0+Safari/537.36",
     50},
    {"Mozilla/5.0+(compatible;+bingbot/2.0;++http://www.bing.com/bingbot.htm)", 15},
    {"Mozilla/5.0+(iPhone;+CPU+iPhone+OS+17_0+like+Mac+OS+X)+AppleWebKit/605.1.15", 20},
    {"curl/8.4.0", 5},
    {"-", 10}};
const std::vector<Weighted> referers{{"-", 60}, {"http://www.example.com/", 25}, {"https://www.google.com/", 15}};

const char *const kFirstFields = "date time s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username c-ip "
                                 "cs(User-Agent) cs(Referer) sc-status sc-substatus sc-win32-status sc-bytes "
                                 "time-taken";
// After the restart: cs-version, cs-host and cs-bytes added, the referer dropped, c-ip moved up.
const char *const kSecondFields = "date time c-ip s-ip cs-method cs-uri-stem cs-uri-query s-port cs-username "
                                  "cs-version cs(User-Agent) cs-host sc-status sc-substatus sc-win32-status "
                                  "sc-bytes cs-bytes time-taken";

void Header(std::FILE *out, const std::tm &t, const char *fields)
{
    std::fprintf(out,
                 "#Software: Microsoft Internet Information Services 10.0\r\n#Version: 1.0\r\n"
                 "#Date: %04d-%02d-%02d %02d:%02d:%02d\r\n#Fields: %s\r\n",
                 t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, fields);
}

const char *const kUsage = "usage: gen-w3c-log N OUT [--seed S]\n"
                           "writes N requests of an IIS W3C extended log with CR LF line ends to OUT\n";

} // namespace

int main(int argc, char **argv)
{
    GeneratorRun run;
    if (const int status = StartGenerator(argc, argv, kUsage, run))
        return status;
    std::FILE *out = run.out;

    Random random(run.seed);
    std::time_t clock = 1072915200 - 9 * 3600; // 2004-01-01 00:00:00 in +0900, as UTC
    for (unsigned long long i = 0; i < run.lines; ++i) {
        clock += random.below(4);
        std::tm t;
        gmtime_r(&clock, &t);
        const bool restarted = i >= run.lines / 2;
        if (i == 0 || i == run.lines / 2)
            Header(out, t, restarted ? kSecondFields : kFirstFields);
        const char *status = Pick(random, statuses);
        const bool noBody = std::strcmp(status, "304") == 0 || random.chance(3);
        const std::string bytes = noBody ? "0" : std::to_string(random.below(random.chance(5) ? 2000000 : 30000));
        const std::string client = Client(random);
        const char *user = Pick(random, users);
        const char *method = Pick(random, methods);
        const std::string url = Url(random);
        const std::size_t question = url.find('?');
        const std::string stem = url.substr(0, question);
        const std::string query = question == std::string::npos ? "-" : url.substr(question + 1);
        const char *agent = Pick(random, agents);
        const unsigned taken = random.below(500);
        // Drawn here, not among the arguments, whose order the language leaves open.
        const char *referer = restarted ? "" : Pick(random, referers);
        const char *protocol = restarted ? Pick(random, protocols) : "";
        const unsigned received = restarted ? 200 + random.below(400) : 0;
        char date[80];
        std::snprintf(date, sizeof date, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                      t.tm_hour, t.tm_min, t.tm_sec);
        if (!restarted)
            std::fprintf(out, "%s 10.0.0.1 %s %s %s 80 %s %s %s %s %s 0 0 %s %u\r\n", date, method, stem.c_str(),
                         query.c_str(), user, client.c_str(), agent, referer, status, bytes.c_str(), taken);
        else
            std::fprintf(out, "%s %s 10.0.0.1 %s %s %s 80 %s %s %s www.example.com %s 0 0 %s %u %u\r\n", date,
                         client.c_str(), method, stem.c_str(), query.c_str(), user, protocol, agent, status,
                         bytes.c_str(), received, taken);
    }
    return FinishGenerator(run, argv[2]);
}
