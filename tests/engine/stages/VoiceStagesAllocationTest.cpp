// Counts heap allocations made on the test thread while it renders voice sub-blocks. The
// replaced global operators forward to malloc and free, so other tests are unaffected.
#include "engine/parameters/ParameterIDs.h"
#include "tests/engine/stages/VoiceStagesHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

namespace
{
// Both variables are per thread, so allocations made by other threads during the render are not
// counted and need no locking.
thread_local bool countingAllocations = false;
thread_local long allocationCount = 0;

void* allocate (std::size_t size)
{
    if (countingAllocations)
        ++allocationCount;
    // malloc may return null for a size of 0, which would look like a failure here, while operator
    // new has to return a valid pointer. Asking for at least one byte avoids this.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// Memory now comes from malloc, so the plain, array and sized forms of delete must all end in
// free.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
namespace ID = ParameterIDs;

long allocationsWhileRendering (VoiceStagesHarness& voice, long samples)
{
    allocationCount = 0;
    countingAllocations = true;
    voice.render (samples);
    countingAllocations = false;
    return allocationCount;
}
} // namespace

TEST (VoiceStagesAllocation, RenderingSubBlocksAllocatesNothing)
{
    struct Case { const char* name; bool worst; };
    for (const auto c : { Case { "plain saw", false }, Case { "sync, per-sample FM and cutoff, crossfade", true } })
    {
        VoiceStagesHarness voice;
        // The harness appends its output to this vector during the counted render. Without the
        // reserved room its growth would be counted as allocations of the stages.
        voice.output.reserve (1 << 16);
        voice.set (ID::VCO1Amp, 1.0f);
        voice.set (ID::VCAGain, 1.0f);
        voice.set (ID::VCFFreq, 2000.0f);
        if (c.worst)
        {
            voice.set (ID::VCOSync, 1.0f);
            voice.set (ID::VCO2FmLfoShape, 0.0f);
            voice.set (ID::VCO2FmLfoDepth, 0.5f);
            voice.set (ID::SHLevel1, 0.5f);
            voice.set (ID::KeyboardTrackSwitch, 0.0f);
            voice.set (ID::KeyboardTracking, 0.5f);
        }
        voice.settle();
        voice.noteOn (48.0);
        if (c.worst)
            voice.set (ID::VCFType, 2.0f); // the crossfade runs inside the counted span
        EXPECT_EQ (allocationsWhileRendering (voice, 4800), 0) << c.name;
        // Confirms that the settings really led to the per-sample path, so the zero count covers
        // it.
        if (c.worst)
            EXPECT_TRUE (voice.generator.rendersPerSample());
    }
}
