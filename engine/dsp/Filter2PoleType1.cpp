/*
 * Runs a two-pole filter at four audio samples per control value, or copies input to output when
 * bypassed. The decibel setters convert to linear gains and pass them to the virtual level
 * setters, so the sample loop computes no powers.
 */
#include "engine/dsp/Filter2PoleType1Core.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsp
{
namespace
{
    float dbToLevel (float db) { return std::pow (10.0f, db / 20.0f); }

    class Filter2PoleType1Bypass final : public IFilter2PoleType1
    {
    public:
        void process (const float* in, float* out, const float*, const float*, int32_t count) noexcept override
        {
            // The count test keeps a negative count from becoming a huge size; memmove allows
            // partly overlapping buffers.
            if (count > 0 && in != out)
                std::memmove (out, in, sizeof (float) * 4 * static_cast<size_t> (count));
        }
        void reset() noexcept override {}
        void setDriveLevel (float) noexcept override {}
        void setOutputLevels (float, float, float) noexcept override {}
    };
}

void Filter2PoleType1::process (const float* in, float* out, const float* cutoff_coefs, const float* damping, int32_t count) noexcept
{
    // State and settings in locals: a store through out could otherwise alias them,
    // which would send every state of the recursion through memory at each sample.
    State z = state;
    const Settings k = settings;
    for (int32_t c = 0; c < count; ++c)
    {
        const float g_target = cutoff_coefs[c], r_target = damping[c];
        // A quarter of the distance per sample: g going from 0.2 to 0.6 runs at 0.3, 0.4, 0.5,
        // 0.6. After reset() the glide starts from 0.
        const float dg = (g_target - z.g) * 0.25f;
        const float dr = (r_target - z.r) * 0.25f;
        for (int i = 0; i < 4; ++i)
        {
            z.g += dg;
            z.r += dr;
            const float x = *in++;
            *out++ = sub_step (z, k, x);
        }
        // Landing exactly on the target keeps rounding from the four additions out of the next
        // glide.
        z.g = g_target;
        z.r = r_target;
    }
    state = z;
}

IFilter2PoleType1::Ptr IFilter2PoleType1::create (Type type)
{
    if (type == Type::Bypass)
        return Ptr (new Filter2PoleType1Bypass());
    return Ptr (new Filter2PoleType1());
}

void IFilter2PoleType1::setDrive (float db) noexcept { setDriveLevel (dbToLevel (db)); }

void IFilter2PoleType1::setMix (float low_pass, float band_pass, float high_pass) noexcept
{
    low_pass_mix = low_pass;
    band_pass_mix = band_pass;
    high_pass_mix = high_pass;
    calculateLevels();
}

void IFilter2PoleType1::setVolume (float db) noexcept
{
    volume_db = db;
    calculateLevels();
}

void IFilter2PoleType1::calculateLevels() noexcept
{
    // Volume scales all three mixes: at -20 dB a mix of 0.5 becomes 0.05.
    const float level = dbToLevel (volume_db);
    setOutputLevels (level * low_pass_mix, level * band_pass_mix, level * high_pass_mix);
}

} // namespace dsp
