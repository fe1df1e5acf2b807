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
            for (int32_t c = 0; c < count; ++c)
            {
                const float g_target = cutoff_coefs[c], r_target = damping[c];
                const float dg = (g_target - g) * 0.25f;
                const float dr = (r_target - r) * 0.25f;
                for (int i = 0; i < 4; ++i)
                {
                    g += dg;
                    r += dr;
                    const float x = *in++;
                    *out++ = sub_step (x);
                }
                g = g_target;
                r = r_target;
            }
        }

        void reset() noexcept override
        {
            band_pass_integrator = low_pass_integrator = bias;
            g = r = 0.0f;
            high_pass = low_pass = band_pass = high_pass_residue = 0.0f;
        }

        void setDriveLevel (float level) noexcept override { drive_level = level; }

        void setOutputLevels (float lp, float bp, float hp) noexcept override
        {
            low_pass_level = lp;
            band_pass_level = bp;
            high_pass_level = hp;
        }

    private:
        static constexpr float bias = 0.528f;
        static constexpr float integrator_limit = 1.77376f;

        float sub_step (float x) noexcept
        {
            const float u = band_pass - high_pass_residue;
            const float v = 0.182f * (u - std::clamp (u, -0.28f, 0.28f));
            const float w = band_pass - 1.25f * v;
            const float d = drive_level * x - v - r * w;

            low_pass_integrator = std::clamp (low_pass_integrator + g * band_pass, -integrator_limit, integrator_limit);
            low_pass = std::max (low_pass_integrator - bias, -1.8182f);

            const float h = d - low_pass;
            high_pass = std::clamp (h, -1.72876f, 1.72876f);
            high_pass_residue = high_pass - h;

            band_pass_integrator = std::clamp (band_pass_integrator + g * high_pass, -integrator_limit, integrator_limit);
            band_pass = std::max (band_pass_integrator - bias, -1.72332f);

            return low_pass_level * low_pass + band_pass_level * band_pass + high_pass_level * high_pass;
        }

        float drive_level = 1.0f;
        float low_pass_level = 1.0f, band_pass_level = 0.0f, high_pass_level = 0.0f;
        // Signal state; undefined until reset().
        float g = 0.0f, r = 0.0f;
        float band_pass_integrator = bias, low_pass_integrator = bias;
        float high_pass = 0.0f, low_pass = 0.0f, band_pass = 0.0f, high_pass_residue = 0.0f;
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
