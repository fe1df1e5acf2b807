/*
 * Counts one thread's heap calls and mutex locks by defining the C library's entry points itself.
 * The replacements note a call in a thread-local record and then pass it on to glibc. A Recording
 * holds nothing but a running flag and reads its counts from that record, so they must be read on
 * the thread that made it, and a new Recording there clears the earlier counts.
 */
#include "tests/support/realtime/RealtimeProbe.h"

#include <pthread.h>

#include <algorithm>
#include <cstdlib>

namespace
{
// Fixed storage: the probe itself must not allocate or lock while it counts.
struct Record
{
    bool on = false;
    long heapCalls = 0;
    long locks = 0;
    std::array<const void*, 64> mutexes {};
    std::size_t numMutexes = 0;

    void heapCall() noexcept
    {
        if (on)
            ++heapCalls;
    }

    void lock(const void* m) noexcept
    {
        if (! on)
            return;
        ++locks;
        // Only the filled part is searched, so a mutex locked again raises locks but is stored
        // once. With 64 distinct ones stored, a further one is still counted but not kept.
        const auto end = mutexes.begin() + (std::ptrdiff_t) numMutexes;
        if (std::find(mutexes.begin(), end, m) == end && numMutexes < mutexes.size())
            mutexes[numMutexes++] = m;
    }
};

thread_local Record record;
} // namespace

RealtimeProbe::Recording::Recording() noexcept
{
    record = {};
    record.on = true;
}

RealtimeProbe::Recording::~Recording()
{
    stop();
}

void RealtimeProbe::Recording::stop() noexcept
{
    // A second stop, such as the destructor's after an early one, must not switch off a recording
    // begun in between.
    if (running)
        record.on = false;
    running = false;
}

long RealtimeProbe::Recording::heapCalls() const noexcept { return record.heapCalls; }
long RealtimeProbe::Recording::locks() const noexcept { return record.locks; }
std::size_t RealtimeProbe::Recording::numMutexes() const noexcept { return record.numMutexes; }
const void* RealtimeProbe::Recording::mutex(std::size_t index) const noexcept { return record.mutexes[index]; }

bool RealtimeProbe::Recording::lockedOnly(std::initializer_list<const void*> allowed) const noexcept
{
    return std::all_of(record.mutexes.begin(), record.mutexes.begin() + (std::ptrdiff_t) record.numMutexes,
                       [&allowed](const void* m) { return std::find(allowed.begin(), allowed.end(), m) != allowed.end(); });
}

#if MORVEX_REALTIME_PROBE_REPLACES_ENTRY_POINTS
extern "C"
{
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
int morvex_libc_mutex_lock(pthread_mutex_t*);
int morvex_libc_mutex_trylock(pthread_mutex_t*);
// Binds the private name to glibc's versioned symbol. A call to pthread_mutex_lock from the
// replacement below would reach the replacement itself and recurse.
__asm__(".symver morvex_libc_mutex_lock, __pthread_mutex_lock@GLIBC_2.2.5");
__asm__(".symver morvex_libc_mutex_trylock, __pthread_mutex_trylock@GLIBC_2.2.5");

void* malloc(size_t n)
{
    record.heapCall();
    return __libc_malloc(n);
}

void* calloc(size_t count, size_t n)
{
    record.heapCall();
    return __libc_calloc(count, n);
}

void* realloc(void* p, size_t n)
{
    record.heapCall();
    return __libc_realloc(p, n);
}

void free(void* p)
{
    // Freeing null does nothing, so it is not counted.
    if (p != nullptr)
        record.heapCall();
    __libc_free(p);
}

void* aligned_alloc(size_t alignment, size_t n)
{
    record.heapCall();
    return __libc_memalign(alignment, n);
}

void* memalign(size_t alignment, size_t n)
{
    record.heapCall();
    return __libc_memalign(alignment, n);
}

int posix_memalign(void** out, size_t alignment, size_t n)
{
    record.heapCall();
    void* p = __libc_memalign(alignment, n);
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

int pthread_mutex_lock(pthread_mutex_t* m)
{
    record.lock(m);
    return morvex_libc_mutex_lock(m);
}

int pthread_mutex_trylock(pthread_mutex_t* m)
{
    // Noted before the attempt, so a try that fails counts too.
    record.lock(m);
    return morvex_libc_mutex_trylock(m);
}
}
#endif
