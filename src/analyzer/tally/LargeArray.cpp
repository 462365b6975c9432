/*
 * Gets, pre-touches and frees memory blocks, treating those of 2 MB or more apart from small ones.
 * The functions pass the byte count through one threshold, so a block must be released with the
 * size it was allocated with: the size alone decides which form of operator delete matches.
 */
#include "analyzer/tally/LargeArray.h"
#include <cstring>
#include <future>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace quilvo::largearray {

namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

bool IsLarge(std::size_t bytes)
{
    return bytes >= kHugePage;
}

std::size_t WholeHugePages(std::size_t bytes)
{
    // Rounds up: 3 MB gives 4 MB, while exactly 2 MB stays 2 MB.
    return (bytes + kHugePage - 1) / kHugePage * kHugePage;
}

} // namespace

void *Allocate(std::size_t bytes)
{
    if (!IsLarge(bytes))
        return ::operator new(bytes);
    void *block = ::operator new(WholeHugePages(bytes), std::align_val_t(kHugePage));
#if defined(__linux__)
    madvise(block, WholeHugePages(bytes), MADV_HUGEPAGE); // advice only: without huge pages it works as before
#endif
    return block;
}

void TouchInParallel(void *block, std::size_t bytes)
{
    if (!IsLarge(bytes))
        return;
    // Raw storage not yet holding the array's entries: zeroed bytes do.
    auto *start = static_cast<unsigned char *>(block);
    const std::size_t half = bytes / 2;
    // The upper half takes the odd byte, so the halves meet without overlapping.
    auto upper = std::async(std::launch::async, [start, half, bytes] { std::memset(start + half, 0, bytes - half); });
    std::memset(start, 0, half);
    upper.get();
}

void Release(void *block, std::size_t bytes)
{
    if (!IsLarge(bytes))
        ::operator delete(block);
    else
        ::operator delete(block, std::align_val_t(kHugePage));
}

} // namespace quilvo::largearray
