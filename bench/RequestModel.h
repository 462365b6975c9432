/*
 * Turns one stream of seeded pseudo-random numbers into the parts of a web request. Weighted
 * tables go through Pick, while Client and Url build their strings from several draws each. The
 * state is held in the Random a caller passes by reference, and each draw moves it on, so adding,
 * dropping or reordering a draw changes what is generated after it.
 */
#pragma once
// The request mix the log generators share: clients with a few heavy
// hitters, a site of pages, images, scripts and queries, a typical mix of
// statuses and "-" byte counts. The draws are deterministic for a seed.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

// SplitMix64: small, fast and the same on every platform.
class Random {
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    std::uint64_t next()
    {
        // The step is odd, so the state runs through all 2^64 values before it repeats, and a seed
        // of 0 works like any other.
        std::uint64_t z = (m_state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // n must not be 0, as it is the divisor.
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(next() % n); }
    bool chance(int percent) { return below(100) < static_cast<std::uint32_t>(percent); }

private:
    std::uint64_t m_state;
};

struct Weighted {
    const char *text;
    int weight;
};

// Subtracts weights from one draw until it falls inside an entry. With methods the total is 100: a
// draw of 92 is past GET (90), leaves 2, and 2 < 7 gives POST. The weights must add up to more
// than 0.
inline const char *Pick(Random &random, const std::vector<Weighted> &choices)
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

inline std::string Client(Random &random)
{
    // A tenth of the requests come from twenty busy addresses.
    const std::uint32_t n = random.chance(10) ? random.below(20) : 20 + random.below(60000);
    // n = 25 gives 35.0.175.26. The first three numbers repeat after 51200 values of n, but the
    // last then differs, so each n below 60020 has its own address.
    char text[32];
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", 10 + n % 200, (n / 200) % 256, (n * 7) % 256, 1 + n % 254);
    return text;
}

inline std::string Url(Random &random)
{
    std::string url = sections[random.below(sections.size())];
    const char *extension = Pick(random, extensions);
    // A directory URL ends here, with no page, number or query.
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

} // namespace bench
