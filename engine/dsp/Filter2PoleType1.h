#pragma once

#include <cstdint>
#include <memory>

namespace dsp
{
// The "4023" filter: a two-pole state-variable filter with saturating,
// biased integrators, made by this interface's factory.
// It runs four audio samples per control sample and glides its cutoff
// coefficient and damping across them.
class IFilter2PoleType1
{
public:
    enum class Type
    {
        TwoPole = 0,
        Bypass = 2
    };

    struct Destroyer
    {
        void operator() (IFilter2PoleType1* filter) const noexcept { filter->destroy(); }
    };
    using Ptr = std::unique_ptr<IFilter2PoleType1, Destroyer>;

    // Type::Bypass gives a pass-through, every other value the filter.
    static Ptr create (Type type);

    virtual ~IFilter2PoleType1() = default;
    void destroy() noexcept { delete this; }

    // Reads 4 * count samples and one cutoff coefficient and one damping
    // value per control sample; in and out may be the same buffer.
    virtual void process (const float* in, float* out, const float* cutoff_coefs, const float* damping, int32_t count) noexcept = 0;
    virtual void reset() noexcept = 0;
    virtual void setDriveLevel (float level) noexcept = 0;
    virtual void setOutputLevels (float low_pass, float band_pass, float high_pass) noexcept = 0;

    void setDrive (float db) noexcept;
    void setMix (float low_pass, float band_pass, float high_pass) noexcept;
    void setVolume (float db) noexcept;

private:
    void calculateLevels() noexcept;

    float low_pass_mix = 0.0f, band_pass_mix = 0.0f, high_pass_mix = 0.0f;
    float volume_db = 0.0f;
};

} // namespace dsp
