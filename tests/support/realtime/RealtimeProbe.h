#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>

// Sees what a thread does that the audio thread must never do: every call of the C
// library's allocator (malloc, calloc, realloc, free and the aligned forms, so the
// framework's containers are seen as well as operator new) and every mutex it locks.
// The entry points are replaced in the test binary that links this; where a sanitizer
// owns them the probe is unavailable and the tests that need it skip.
namespace RealtimeProbe
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool isAvailable = false;
#else
#define MORVEX_REALTIME_PROBE_REPLACES_ENTRY_POINTS 1
constexpr bool isAvailable = true;
#endif

constexpr const char* unavailableMessage = "a sanitizer owns the allocator and the locks";

// What the thread that started a recording did while it ran.
class Recording
{
public:
    Recording() noexcept;
    ~Recording();
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;

    // Ends the recording early; the counts stay readable.
    void stop() noexcept;

    long heapCalls() const noexcept;
    long locks() const noexcept;

    // The distinct mutexes locked, in the order first locked.
    std::size_t numMutexes() const noexcept;
    const void* mutex(std::size_t index) const noexcept;
    bool lockedOnly(std::initializer_list<const void*> allowed) const noexcept;

private:
    bool running = true;
};
} // namespace RealtimeProbe
