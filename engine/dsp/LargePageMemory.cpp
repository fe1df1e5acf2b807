#include "engine/dsp/LargePageMemory.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

// A sanitizer keeps its eye on the ordinary heap only: it would not see the blocks, nor what
// they point to. GCC names a sanitized build by macro, Clang by feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    #define MORVEX_SANITIZED 1
#elif defined(__has_feature)
    #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
        #define MORVEX_SANITIZED 1
    #endif
#endif

#if defined(__linux__) && ! defined(MORVEX_SANITIZED)
    #define MORVEX_LARGE_PAGES 1
    #include <sys/mman.h>
#else
    #define MORVEX_LARGE_PAGES 0
#endif

namespace
{
constexpr std::size_t roundedUp (std::size_t n, std::size_t step) noexcept
{
    return (n + step - 1) / step * step;
}

#if MORVEX_LARGE_PAGES
// What a request of size takes from a region, so a release notes the block as allocate carved it.
constexpr std::size_t blockBytes (std::size_t size) noexcept
{
    return roundedUp (std::max<std::size_t> (size, 1), LargePageMemory::alignment);
}

constexpr std::size_t largePage = std::size_t { 2 } << 20;
constexpr std::size_t regionPages = 16; // the voices of a few processors and the wavetable

struct Pool
{
    std::mutex mutex;
    std::byte* next = nullptr;
    std::byte* end = nullptr;
    std::vector<std::pair<std::size_t, void*>> freed;
};

Pool& pool()
{
    // Never destroyed: a processor may outlive the other statics.
    static auto* instance = new Pool();
    return *instance;
}

std::byte* mapRegion (std::size_t length)
{
    // One page more than asked, so the region can start on a large-page boundary.
    void* raw = mmap (nullptr, length + largePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t> (raw);
    const auto aligned = roundedUp (start, largePage);
    if (aligned > start)
        munmap (raw, aligned - start);
    if (const auto tail = start + largePage - aligned; tail > 0)
        munmap (reinterpret_cast<void*> (aligned + length), tail);
    // Only advice: refused, the region keeps ordinary pages.
    madvise (reinterpret_cast<void*> (aligned), length, MADV_HUGEPAGE);
    return reinterpret_cast<std::byte*> (aligned);
}
#endif
} // namespace

void* LargePageMemory::allocate (std::size_t size)
{
#if MORVEX_LARGE_PAGES
    const std::size_t bytes = blockBytes (size);
    auto& p = pool();
    const std::lock_guard<std::mutex> lock (p.mutex);

    // The latest freed first: its lines are the likeliest still cached.
    const auto reusable = std::find_if (p.freed.rbegin(), p.freed.rend(), [bytes] (const auto& f) { return f.first == bytes; });
    if (reusable != p.freed.rend())
    {
        void* block = reusable->second;
        p.freed.erase (std::next (reusable).base());
        return block;
    }

    if ((std::size_t) (p.end - p.next) < bytes)
    {
        // The rest of the old region, smaller than the block, stays unused.
        const std::size_t length = std::max (regionPages * largePage, roundedUp (bytes, largePage));
        std::byte* region = mapRegion (length);
        if (region == nullptr)
            throw std::bad_alloc();
        p.next = region;
        p.end = region + length;
    }
    void* block = p.next;
    p.next += bytes;
    return block;
#else
    return ::operator new (size, std::align_val_t { alignment });
#endif
}

void LargePageMemory::release (void* block, std::size_t size) noexcept
{
    if (block == nullptr)
        return;
#if MORVEX_LARGE_PAGES
    auto& p = pool();
    const std::lock_guard<std::mutex> lock (p.mutex);
    try
    {
        p.freed.emplace_back (blockBytes (size), block);
    }
    catch (const std::bad_alloc&)
    {
        // No room to note the block: it stays unused rather than lost to a crash.
    }
#else
    (void) size;
    ::operator delete (block, std::align_val_t { alignment });
#endif
}

bool LargePageMemory::isPooled() noexcept
{
    return MORVEX_LARGE_PAGES != 0;
}
