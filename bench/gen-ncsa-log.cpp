// gen-ncsa-log N OUT [--seed S]: writes N lines of a realistic NCSA common log
// (CR LF line ends) to OUT. The same N and seed always give the same bytes.
//
// Clients come from a pool with a few heavy hitters, requests from a site of
// pages, images, scripts and queries; statuses and "-" byte counts follow a
// typical mix; the time moves forward a few seconds per line.
#include <array>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

namespace {

// SplitMix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    bool chance(int percent) { return below(100) < static_cast<std::uint32_t>(percent); }

private:
    std::uint64_t m_state;
};

struct Weighted {
    const char *text;
    int weight;
};

const char *Pick(Random &random, const std::vector<Weighted> &choices)
{
    int total = 0;
    for (const Weighted &c : choices)
        total += c.weight;
    int at = static_cast<int>(random.below(static_cast<std::uint32_t>(total)));
    for (const Weighted &c : choices) {
        if (at < c.weight)
            return c.text;
        at -= c.weight;
    }
    return choices.back().text;
}

const std::vector<Weighted> statuses{{"200", 72}, {"304", 12}, {"404", 6}, {"302", 4}, {"206", 2},
                                     {"301", 1},  {"403", 1},  {"500", 1}, {"401", 1}};
const std::vector<Weighted> methods{{"GET", 90}, {"POST", 7}, {"HEAD", 3}};
const std::vector<Weighted> protocols{{"HTTP/1.1", 80}, {"HTTP/1.0", 20}};
const std::vector<Weighted> users{{"-", 97}, {"admin", 1}, {"yamada", 1}, {"guest", 1}};
const std::array<const char *, 12> sections{"",        "/news", "/products", "/support", "/about",       "/blog/2003",
                                            "/images", "/css",  "/js",       "/cgi-bin", "/docs/manual", "/shop/cart"};
const std::array<const char *, 10> pages{"index",   "default", "list", "detail", "search",
                                         "contact", "faq",     "item", "view",   "top"};
const std::vector<Weighted> extensions{{".htm", 30}, {".html", 15}, {".gif", 15}, {".jpg", 12}, {".png", 4},
                                       {".css", 6},  {".js", 6},    {".cgi", 4},  {".asp", 5},  {"/", 3}};
const std::array<const char *, 8> queryKeys{"id", "page", "q", "sort", "lang", "cat", "ref", "session"};

std::string Client(Random &random)
{
    // A tenth of the requests come from twenty busy addresses.
    const std::uint32_t n = random.chance(10) ? random.below(20) : 20 + random.below(60000);
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", 10 + n % 200, (n / 200) % 256, (n * 7) % 256, 1 + n % 254);
    return text;
}

std::string Url(Random &random)
{
    std::string url = sections[random.below(sections.size())];
    const char *extension = Pick(random, extensions);
    if (std::strcmp(extension, "/") == 0) {
        url += "/";
        return url;
    }
    url += "/";
    url += pages[random.below(pages.size())];
    if (random.chance(40))
        url += std::to_string(random.below(500));
    url += extension;
    if (random.chance(25)) {
        const int pairs = 1 + static_cast<int>(random.below(4));
        for (int i = 0; i < pairs; ++i) {
            url += i == 0 ? "?" : "&";
            url += queryKeys[random.below(queryKeys.size())];
            url += "=";
            url += std::to_string(random.below(100000));
        }
    }
    return url;
}

int Usage()
{
    std::fputs("usage: gen-ncsa-log N OUT [--seed S]\n"
               "writes N lines of an NCSA common log with CR LF line ends to OUT\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--seed") == 0))
        return Usage();
    char *end = nullptr;
    const unsigned long long lines = std::strtoull(argv[1], &end, 10);
    if (*end != '\0')
        return Usage();
    const std::uint64_t seed = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 1;
    std::FILE *out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    static char buffer[1 << 20];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);

    Random random(seed);
    std::time_t clock = 1072915200; // 2004-01-01 00:00:00 UTC
    const char *const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (unsigned long long i = 0; i < lines; ++i) {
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
    if (std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
