#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// What the tests of the lane paths share: the voices' noise and cutoff sweep, the check of a
// job's output, and the run of a table of cases over two successive calls.
namespace lane_paths
{
constexpr int guard = 8; // output samples past each job's end that must stay untouched
constexpr float untouched = 1234.5f;

// Uniform noise in -1 .. 1 that runs on across calls.
class Noise
{
public:
    explicit Noise (uint32_t seed) : state (seed) {}

    float next() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return (float) state / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state;
};

// A cutoff sweeping 40 Hz .. 20 kHz and back over the voice samples.
inline float swept_cutoff (int voice_sample)
{
    return 40.0f * std::exp2 (9.0f * (0.5f + 0.5f * std::sin (0.013f * (float) voice_sample)));
}

// The same bits in the job's output and its guard behind it.
inline void expect_same_output (const std::vector<float>& out, const std::vector<float>& expected, const char* name, int call, int length)
{
    EXPECT_EQ (0, std::memcmp (out.data(), expected.data(), out.size() * sizeof (float)))
        << name << ", call " << call << ", length " << length << ": output differs first at "
        << std::mismatch (out.begin(), out.end(), expected.begin()).first - out.begin();
}

// For every case: its voices, each set up as its scalar chain, run as jobs together in two
// successive calls, each call matching the scalar chains.
template <typename Path, typename Voice, typename Case, size_t N>
void expect_cases_match (const Case (&cases)[N])
{
    for (const auto& c : cases)
    {
        std::vector<std::unique_ptr<Voice>> voices;
        for (const auto& v : c.voices)
            voices.push_back (std::make_unique<Voice> (v, 0x9e3779b9u * (uint32_t) (voices.size() + 1)));
        for (const auto& v : voices)
            ASSERT_TRUE (v->designs_match()) << c.name << ": the path is set up as the mixer sets it up";

        for (int call = 0; call < 2; ++call)
        {
            std::array<typename Path::Job, Path::maxJobs> jobs {};
            for (size_t k = 0; k < voices.size(); ++k)
                jobs[k] = voices[k]->prepare (call);
            Path::process (jobs.data(), (int) voices.size());
            for (const auto& v : voices)
                v->expect_match (c.name, call);
        }
    }
}
} // namespace lane_paths
