#pragma once

#include "engine/dsp/Filter2PoleType1.h"

#include <algorithm>

namespace dsp
{
class TwoPolePath;

// The real "4023" filter behind IFilter2PoleType1 (the factory's TwoPole type): its
// settings, its state and one step of its recursion, which TwoPolePath runs in lanes.
class Filter2PoleType1 final : public IFilter2PoleType1
{
public:
    void process (const float* in, float* out, const float* cutoff_coefs, const float* damping, int32_t count) noexcept override;
    void reset() noexcept override { state = {}; }
    void setDriveLevel (float level) noexcept override { settings.drive_level = level; }
    void setOutputLevels (float lp, float bp, float hp) noexcept override
    {
        settings.low_pass_level = lp;
        settings.band_pass_level = bp;
        settings.high_pass_level = hp;
    }

    // Same settings and state.
    bool operator== (const Filter2PoleType1& other) const noexcept { return settings == other.settings && state == other.state; }

    static constexpr float bias = 0.528f;
    static constexpr float integrator_limit = 1.77376f;

    struct Settings
    {
        float drive_level = 1.0f;
        float low_pass_level = 1.0f, band_pass_level = 0.0f, high_pass_level = 0.0f;
        bool operator== (const Settings&) const noexcept = default;
    };

    // Signal state, as reset() leaves it.
    struct State
    {
        float g = 0.0f, r = 0.0f;
        float band_pass_integrator = bias, low_pass_integrator = bias;
        float high_pass = 0.0f, low_pass = 0.0f, band_pass = 0.0f, high_pass_residue = 0.0f;
        bool operator== (const State&) const noexcept = default;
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

private:
    // Runs the recursion of several filters a lane each; it loads and stores their state.
    friend class TwoPolePath;

    Settings settings;
    State state;
};

} // namespace dsp
