// Counts heap allocations and mutex locks made on the test thread while a voice plays and
// renders. The replaced global operators forward to malloc and free, the lock counter to the
// next pthread_mutex_lock, so other tests are unaffected. Thread-sanitizer builds keep their
// own mutex interceptor and count allocations only.
#include "tests/engine/voice/VoiceRig.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
#include <new>
#include <pthread.h>

namespace
{
thread_local bool counting = false;
thread_local long allocationCount = 0;
thread_local long lockCount = 0;

void* allocate (std::size_t size)
{
    if (counting)
        ++allocationCount;
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

#if ! defined(__SANITIZE_THREAD__)
#define MORVEX_COUNTS_LOCKS 1
extern "C" int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using Lock = int (*) (pthread_mutex_t*);
    static const auto next = reinterpret_cast<Lock> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (counting)
        ++lockCount;
    return next (mutex);
}
#endif

namespace
{
namespace ID = ParameterIDs;

struct Counts
{
    long allocations, locks;
};

template <typename Work>
Counts countWhile (Work&& work)
{
    allocationCount = lockCount = 0;
    counting = true;
    work();
    counting = false;
    return { allocationCount, lockCount };
}
} // namespace

TEST (VoiceRealtime, PlayingAndRenderingNeitherAllocatesNorLocks)
{
    struct Case { const char* name; bool worst; };
    for (const auto c : { Case { "plain saw", false }, Case { "sync, per-sample FM and cutoff, crossfade", true } })
    {
        VoiceRig rig;
        rig.plainSaw();
        if (c.worst)
        {
            rig.set (ID::VCOSync, 1.0f);
            rig.set (ID::VCO2FmLfoShape, 0.0f);
            rig.set (ID::VCO2FmLfoDepth, 0.5f);
            rig.set (ID::SHLevel1, 0.5f);
            rig.set (ID::KeyboardTrackSwitch, 0.0f);
            rig.set (ID::KeyboardTracking, 0.5f);
            rig.set (ID::PanMode, 1.0f);
            rig.set (ID::VCFAftertouchAmount, 0.3f);
            rig.set (ID::LFOAftertouchAmount, 0.3f);
            rig.set (ID::VCFEnvModVelocity, 0.3f);
        }
        rig.settle();
        if (c.worst)
            rig.set (ID::VCFType, 2.0f); // the crossfade runs inside the counted span

        auto& v = rig.voice();
        const auto counts = countWhile ([&]
        {
            v.noteOn (48, 1.5f);
            for (int block = 0; block < 20; ++block)
            {
                v.renderBlock (512);
                v.setKeyPressure ((float) block / 20.0f);
                if (block == 8)
                {
                    v.retriggerMark = true;
                    v.noteOn (55, 0.5f);
                }
            }
            v.setAllNotesOff();
            v.renderBlock (512);
            v.patchChanged (nullptr);
            v.renderBlock (512);
        });
        EXPECT_EQ (counts.allocations, 0) << c.name;
#if MORVEX_COUNTS_LOCKS
        EXPECT_EQ (counts.locks, 0) << c.name;
#endif
        if (c.worst)
        {
            EXPECT_TRUE (v.generator.rendersPerSample());
        }
    }
}

#if MORVEX_COUNTS_LOCKS
TEST (VoiceRealtime, TheLockCounterSeesALock)
{
    juce::CriticalSection lock;
    const auto counts = countWhile ([&] { const juce::ScopedLock held (lock); });
    EXPECT_EQ (counts.locks, 1);
}
#endif
