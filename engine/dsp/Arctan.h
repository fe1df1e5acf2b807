#pragma once

// A shaping curve with its first antiderivative, for antiderivative anti-aliasing.
class KV_SoftClip
{
public:
    virtual ~KV_SoftClip() = default;
    virtual double func(double x) const noexcept = 0;
    virtual double func_AD1(double x) const noexcept = 0;
};

// (2/pi) atan(1.8 x), shaped with first-order antiderivative anti-aliasing:
// each output is the mean of the curve between the previous and the current input.
// The curve and its antiderivative are evaluated four samples to an AVX2 register where the
// processor has AVX2, else two to an SSE2 register, with the same bits either way.
class KV_Arctan final : public KV_SoftClip
{
public:
    double func(double x) const noexcept override;
    double func_AD1(double x) const noexcept override;

    // One sample through the anti-aliased curve, scaled by the output gain 1.8.
    float process(float v) noexcept;
    // The same over a block in place.
    void process_block(float* v, int count) noexcept;
    void reset() noexcept { x1 = A1 = 0.0; }

private:
    double x1 = 0.0;
    double A1 = 0.0;
    double threshold = 1e-5;
};
