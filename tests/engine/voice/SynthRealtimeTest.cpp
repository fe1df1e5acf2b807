// What the synthesiser does on the audio thread besides rendering: heap calls and the mutexes
// used on the rendering thread are recorded by replacing the C library's allocation and unlock
// entry points in this binary (only where no sanitizer owns them), so framework containers and
// locks are seen as well. A mutex is recorded when it is let go, which every lock ends with.
#include "tests/engine/voice/SynthTestRig.h"

#include <pthread.h>

#include <algorithm>
#include <array>
#include <cstddef>

#if ! defined(__SANITIZE_ADDRESS__) && ! defined(__SANITIZE_THREAD__)
#define MORVEX_RECORDS_AUDIO_THREAD_CALLS 1
#endif

namespace
{
struct CallRecord
{
    bool on = false;
    long heapCalls = 0;
    std::array<const void*, 64> mutexes {};
    size_t mutexCount = 0;
    bool mutexOverflow = false;

    void use (const void* m) noexcept
    {
        if (std::find (mutexes.begin(), mutexes.begin() + (std::ptrdiff_t) mutexCount, m)
            != mutexes.begin() + (std::ptrdiff_t) mutexCount)
            return;
        if (mutexCount == mutexes.size())
            mutexOverflow = true;
        else
            mutexes[mutexCount++] = m;
    }
};

thread_local CallRecord record;
} // namespace

#if MORVEX_RECORDS_AUDIO_THREAD_CALLS
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
int morvex_libc_mutex_unlock (pthread_mutex_t*);
__asm__ (".symver morvex_libc_mutex_unlock, __pthread_mutex_unlock@GLIBC_2.2.5");

void* malloc (size_t n)
{
    if (record.on)
        ++record.heapCalls;
    return __libc_malloc (n);
}

void* calloc (size_t count, size_t n)
{
    if (record.on)
        ++record.heapCalls;
    return __libc_calloc (count, n);
}

void* realloc (void* p, size_t n)
{
    if (record.on)
        ++record.heapCalls;
    return __libc_realloc (p, n);
}

void* aligned_alloc (size_t alignment, size_t n)
{
    if (record.on)
        ++record.heapCalls;
    return __libc_memalign (alignment, n);
}

int posix_memalign (void** out, size_t alignment, size_t n)
{
    if (record.on)
        ++record.heapCalls;
    void* p = __libc_memalign (alignment, n);
    if (p == nullptr)
        return 12; // ENOMEM
    *out = p;
    return 0;
}

int pthread_mutex_unlock (pthread_mutex_t* m)
{
    if (record.on)
        record.use (m);
    return morvex_libc_mutex_unlock (m);
}
}
#endif

namespace
{
namespace ID = ParameterIDs;
constexpr int polyMode = 3, monoMode = 0;

// A second of dense playing in 512-sample blocks: chords, pressure and the pitch wheel every
// 8 samples, built before any block renders.
std::vector<juce::MidiBuffer> densePlaying (int blocks)
{
    std::vector<juce::MidiBuffer> midi ((size_t) blocks);
    for (int b = 0; b < blocks; ++b)
    {
        auto& m = midi[(size_t) b];
        m.ensureSize (8192);
        for (int pos = 0; pos < 512; pos += 8)
            m.addEvent (juce::MidiMessage::pitchWheel (1, 8192 + ((b * 512 + pos) % 4096) - 2048), pos);
        m.addEvent (juce::MidiMessage::channelPressureChange (1, (b * 7) % 128), 100);
        if (b % 8 == 0)
            for (int k = 0; k < 6; ++k)
                m.addEvent (juce::MidiMessage::noteOn (1, 40 + 5 * k + b % 3, (juce::uint8) 100), 3 + k);
        if (b % 8 == 5)
            for (int k = 0; k < 6; ++k)
                m.addEvent (juce::MidiMessage::noteOff (1, 40 + 5 * k + b % 3), 200 + k);
    }
    return midi;
}
} // namespace

class SynthRealtime : public SynthTestRig, public ::testing::WithParamInterface<int>
{
protected:
    void SetUp() override
    {
#if ! MORVEX_RECORDS_AUDIO_THREAD_CALLS
        GTEST_SKIP() << "the sanitizer owns the allocator and the locks";
#endif
        prepare (GetParam());
        h.set (ID::PPCLfoDepth, 0.3f);
        h.set (ID::PPCLfoDepthATAmount, 0.5f);
        h.set (ID::PPCBendAftertouchAmount, 0.5f);
        h.render (512);
    }

    // Renders the blocks with the recording on; returns the heap calls made.
    long renderRecorded (const std::vector<juce::MidiBuffer>& midi)
    {
        juce::AudioBuffer<float> out (2, 512);
        record = {};
        record.on = true;
        for (const auto& block : midi)
            h.renderBlock (out, block);
        record.on = false;
        return record.heapCalls;
    }
};

TEST_P (SynthRealtime, DenseMidiRenderingNeverAllocates)
{
    const auto midi = densePlaying (94);
    const long calls = renderRecorded (midi);
    std::printf ("mode %d, 94 dense blocks: %ld heap calls, %zu mutexes used\n", GetParam(), calls, record.mutexCount);
    EXPECT_EQ (calls, 0);
    EXPECT_GT (activeVoices(), 0);
}

TEST_P (SynthRealtime, DenseMidiTakesOnlyTheSynthesiserLockAndParameterNotificationLocks)
{
    // What one wheel message may lock: the synthesiser's lock and the bend parameter's listeners.
    record = {};
    record.on = true;
    h.synth().handlePitchWheel (1, 8000);
    record.on = false;
    const auto allowed = record;
    ASSERT_GT (allowed.mutexCount, 0u);

    renderRecorded (densePlaying (94));
    ASSERT_FALSE (record.mutexOverflow);
    for (size_t i = 0; i < record.mutexCount; ++i)
        EXPECT_NE (std::find (allowed.mutexes.begin(), allowed.mutexes.begin() + (std::ptrdiff_t) allowed.mutexCount,
                              record.mutexes[i]),
                   allowed.mutexes.begin() + (std::ptrdiff_t) allowed.mutexCount)
            << "an unexpected lock was taken while rendering";
}

INSTANTIATE_TEST_SUITE_P (Modes, SynthRealtime, ::testing::Values (polyMode, monoMode));
