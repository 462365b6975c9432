#pragma once
// The command line and output file the log generators share: "N OUT [--seed S]".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace bench {

struct GeneratorRun {
    unsigned long long lines = 0;
    std::uint64_t seed = 1;
    std::FILE *out = nullptr;
};

// Reads the arguments and opens OUT, fully buffered. 0 when the run can
// start; else the exit status, after printing usage (2) or the open error (1).
inline int StartGenerator(int argc, char **argv, const char *usage, GeneratorRun &run)
{
    if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--seed") == 0)) {
        std::fputs(usage, stderr);
        return 2;
    }
    char *end = nullptr;
    run.lines = std::strtoull(argv[1], &end, 10);
    if (*end != '\0') {
        std::fputs(usage, stderr);
        return 2;
    }
    run.seed = argc == 5 ? std::strtoull(argv[4], nullptr, 10) : 1;
    run.out = std::fopen(argv[2], "wb");
    if (!run.out) {
        std::perror(argv[2]);
        return 1;
    }
    static char buffer[1 << 20];
    std::setvbuf(run.out, buffer, _IOFBF, sizeof buffer);
    return 0;
}

// Closes OUT; the exit status of the program.
inline int FinishGenerator(GeneratorRun &run, const char *path)
{
    if (std::fclose(run.out) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}

} // namespace bench
