// gen-ncsa-log N OUT [--seed S]: writes N lines of a realistic NCSA common log
// (CR LF line ends) to OUT. The same N and seed always give the same bytes.
//
// Clients come from a pool with a few heavy hitters, requests from a site of
// pages, images, scripts and queries; statuses and "-" byte counts follow a
// typical mix; the time moves forward a few seconds per line.
#include "GeneratorRun.h"
#include "RequestModel.h"
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

using namespace bench;

namespace {

const char *const kUsage = "usage: gen-ncsa-log N OUT [--seed S]\n"
                           "writes N lines of an NCSA common log with CR LF line ends to OUT\n";

} // namespace

int main(int argc, char **argv)
{
    GeneratorRun run;
    if (const int status = StartGenerator(argc, argv, kUsage, run))
        return status;
    std::FILE *out = run.out;

    Random random(run.seed);
    std::time_t clock = 1072915200; // 2004-01-01 00:00:00 UTC
    const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (unsigned long long i = 0; i < run.lines; ++i) {
        clock += random.below(4);
        std::tm t;
        gmtime_r(&clock, &t);
        const char *status = Pick(random, statuses);
        const bool noBody = std::strcmp(status, "304") == 0 || random.chance(3);
        const std::string bytes = noBody ? "-" : std::to_string(random.below(random.chance(5) ? 2000000 : 30000));
        std::fprintf(out, "%s - %s [%02d/%s/%04d:%02d:%02d:%02d +0900] \"%s %s %s\" %s %s\r\n", Client(random).c_str(),
                     Pick(random, users), t.tm_mday, months[t.tm_mon], t.tm_year + 1900, t.tm_hour, t.tm_min, t.tm_sec,
                     Pick(random, methods), Url(random).c_str(), Pick(random, protocols), status, bytes.c_str());
    }
    return FinishGenerator(run, argv[2]);
}
