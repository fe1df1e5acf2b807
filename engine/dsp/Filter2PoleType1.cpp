#include "engine/dsp/Filter2PoleType1.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dsp
{
namespace
{
    float dbToLevel (float db) { return std::pow (10.0f, db / 20.0f); }

    class Filter2PoleType1 final : public IFilter2PoleType1
    {
    public:
        void process (const float* in, float* out, const float* cutoff_coefs, const float* damping, int32_t count) noexcept override
        {
            // State and settings in locals: a store through out could otherwise alias them,
            // which would send every state of the recursion through memory at each sample.
            State z = state;
            const Settings k = settings;
            for (int32_t c = 0; c < count; ++c)
            {
                const float g_target = cutoff_coefs[c], r_target = damping[c];
                const float dg = (g_target - z.g) * 0.25f;
                const float dr = (r_target - z.r) * 0.25f;
                for (int i = 0; i < 4; ++i)
                {
                    z.g += dg;
                    z.r += dr;
                    const float x = *in++;
                    *out++ = sub_step (z, k, x);
                }
                z.g = g_target;
                z.r = r_target;
            }
            state = z;
        }

        void reset() noexcept override { state = {}; }

        void setDriveLevel (float level) noexcept override { settings.drive_level = level; }

        void setOutputLevels (float lp, float bp, float hp) noexcept override
        {
            settings.low_pass_level = lp;
            settings.band_pass_level = bp;
            settings.high_pass_level = hp;
        }

    private:
        static constexpr float bias = 0.528f;
        static constexpr float integrator_limit = 1.77376f;

        struct Settings
        {
            float drive_level = 1.0f;
            float low_pass_level = 1.0f, band_pass_level = 0.0f, high_pass_level = 0.0f;
        };

        // Signal state, as reset() leaves it.
        struct State
        {
            float g = 0.0f, r = 0.0f;
            float band_pass_integrator = bias, low_pass_integrator = bias;
            float high_pass = 0.0f, low_pass = 0.0f, band_pass = 0.0f, high_pass_residue = 0.0f;
        };

        static float sub_step (State& z, const Settings& k, float x) noexcept
        {
            const float u = z.band_pass - z.high_pass_residue;
            const float v = 0.182f * (u - std::clamp (u, -0.28f, 0.28f));
            const float w = z.band_pass - 1.25f * v;
            const float d = k.drive_level * x - v - z.r * w;

            z.low_pass_integrator = std::clamp (z.low_pass_integrator + z.g * z.band_pass, -integrator_limit, integrator_limit);
            z.low_pass = std::max (z.low_pass_integrator - bias, -1.8182f);

            const float h = d - z.low_pass;
            z.high_pass = std::clamp (h, -1.72876f, 1.72876f);
            z.high_pass_residue = z.high_pass - h;

            z.band_pass_integrator = std::clamp (z.band_pass_integrator + z.g * z.high_pass, -integrator_limit, integrator_limit);
            z.band_pass = std::max (z.band_pass_integrator - bias, -1.72332f);

            return k.low_pass_level * z.low_pass + k.band_pass_level * z.band_pass + k.high_pass_level * z.high_pass;
        }

        Settings settings;
        State state;
    };

    class Filter2PoleType1Bypass final : public IFilter2PoleType1
    {
    public:
        void process (const float* in, float* out, const float*, const float*, int32_t count) noexcept override
        {
            if (count > 0 && in != out)
                std::memmove (out, in, sizeof (float) * 4 * static_cast<size_t> (count));
        }
        void reset() noexcept override {}
        void setDriveLevel (float) noexcept override {}
        void setOutputLevels (float, float, float) noexcept override {}
    };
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
    const float level = dbToLevel (volume_db);
    setOutputLevels (level * low_pass_mix, level * band_pass_mix, level * high_pass_mix);
}

} // namespace dsp
