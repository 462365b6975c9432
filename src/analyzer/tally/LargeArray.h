#pragma once
// Storage for the tallies' arrays of millions of entries (rowids, keys by
// rowid, cells). Such an array is placed on 2 MB boundaries and the kernel
// is asked to back it with huge pages: touching fresh memory one 4 KB page
// at a time costs more than filling it, and a tally of 10 M records touches
// hundreds of megabytes. Small arrays come from the ordinary heap.
#include <cstddef>
#include <new>
#include <vector>

namespace quilvo {

namespace largearray {
void *Allocate(std::size_t bytes);
void Release(void *block, std::size_t bytes);
} // namespace largearray

template <typename T> struct LargeArrayAllocator {
    using value_type = T;

    LargeArrayAllocator() = default;
    template <typename U> LargeArrayAllocator(const LargeArrayAllocator<U> &) noexcept {}

    T *allocate(std::size_t count)
    {
        if (count > std::size_t(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T *>(largearray::Allocate(count * sizeof(T)));
    }
    void deallocate(T *block, std::size_t count) noexcept { largearray::Release(block, count * sizeof(T)); }

    friend bool operator==(const LargeArrayAllocator &, const LargeArrayAllocator &) { return true; }
};

template <typename T> using LargeArray = std::vector<T, LargeArrayAllocator<T>>;

namespace largearray {
// Touches bytes of fresh memory at block, two threads at once.
void TouchInParallel(void *block, std::size_t bytes);
} // namespace largearray

// An array of count copies of value whose fresh pages two threads touched
// first, at once: the kernel's handing over of fresh memory takes longer
// than the filling on some machines, and one array of a tally can take a
// hundred megabytes.
template <typename T> LargeArray<T> FilledInParallel(std::size_t count, const T &value = T())
{
    LargeArray<T> array;
    array.reserve(count);
    largearray::TouchInParallel(array.data(), count * sizeof(T));
    array.assign(count, value);
    return array;
}

} // namespace quilvo
