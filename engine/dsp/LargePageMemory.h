#pragma once

#include <cstddef>

/** Memory for large objects the audio thread reaches all over, such as a voice with its
    hundreds of followers, or the oscillators' wavetable: blocks carved one after another from
    regions the system is asked to back with 2 MB pages. A patch change touches hundreds of
    scattered lines in every voice, and fresh notes read the wavetable at every level; on 4 KB
    pages most of those reads would miss the TLB as well.

    Freed blocks wait for the next request of the same size, so processors made and dropped
    one after another do not grow the regions, which stay for the life of the process. Where
    large pages are not on offer (another system, a sanitizer build) the blocks come from the
    ordinary heap; where the system declines the advice they are ordinary pages.
    Thread-safe; not for the audio thread. */
class LargePageMemory
{
public:
    /** Every block is aligned to this. */
    static constexpr std::size_t alignment = 64;

    static void* allocate (std::size_t size);
    /** Takes back a block from allocate() with the same size. */
    static void release (void* block, std::size_t size) noexcept;
    /** False where the blocks come from the ordinary heap. */
    static bool isPooled() noexcept;
};

/** A container allocator over LargePageMemory. */
template <class T>
struct LargePageAllocator
{
    static_assert (alignof (T) <= LargePageMemory::alignment);
    using value_type = T;

    LargePageAllocator() noexcept = default;
    template <class U>
    LargePageAllocator (const LargePageAllocator<U>&) noexcept
    {
    }

    T* allocate (std::size_t n) { return static_cast<T*> (LargePageMemory::allocate (n * sizeof (T))); }
    void deallocate (T* p, std::size_t n) noexcept { LargePageMemory::release (p, n * sizeof (T)); }

    template <class U>
    bool operator== (const LargePageAllocator<U>&) const noexcept
    {
        return true;
    }
};
