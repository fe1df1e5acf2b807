/*
 * Serves the global allocation operators from malloc and aligned_alloc, adding one to a shared
 * total whenever the calling thread is armed. An Armed object notes the total when it is made,
 * raises its thread's flag and lowers it when destroyed; count() is the total now less the total
 * noted. Frees are not counted.
 */
#include "tests/processor/CountingAllocator.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace
{
thread_local bool armed = false;
std::atomic<std::size_t> allocations { 0 };

void* allocate(std::size_t size)
{
    if (armed)
        allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for a failure, so a request for 0 bytes asks for
    // 1.
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* allocateAligned(std::size_t size, std::align_val_t alignment)
{
    if (armed)
        allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc is portable only for sizes that are multiples of the alignment: 20 bytes at 16
    // become 32, and 0 bytes become one whole alignment.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return memory;
    throw std::bad_alloc();
}
} // namespace

CountingAllocator::Armed::Armed() noexcept : atStart(allocations.load())
{
    armed = true;
}

CountingAllocator::Armed::~Armed()
{
    armed = false;
}

std::size_t CountingAllocator::Armed::count() const noexcept
{
    return allocations.load() - atStart;
}

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate(size); } catch (...) { return nullptr; }
}
void* operator new(std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return allocateAligned(size, alignment); }

// Memory from malloc and from aligned_alloc goes back through the same free, so the aligned forms
// need no code of their own.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
