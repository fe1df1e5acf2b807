#pragma once

#include <cstdint>

namespace dsp
{
/** 2^a from a quadratic on the fraction, exact at integers, within 0.35 % between. */
float fast_pow2 (float a) noexcept;
/** Sine of a phase in cycles, from a polynomial per quarter. */
double lfo_sine (double phase) noexcept;

/** One LFO shape. Phases are cycles in [0, 1). */
class LfoOscInterface
{
public:
    virtual ~LfoOscInterface() = default;
    virtual void do_set_sample_freq (float sampleRate) = 0;
    virtual void do_set_period (float seconds) = 0;
    virtual void do_set_phase (double phase) = 0;
    virtual void do_set_variation (int index, float value) = 0;
    virtual bool do_is_using_variation (int index) const = 0;
    virtual void do_tick (long n) = 0;
    virtual float do_get_val() const = 0;
    virtual double do_get_phase() const = 0;
    virtual void do_clear_buffers() = 0;
};

/** The shapes' random source: the classic 31-bit linear congruential generator. */
struct LfoRandom
{
    uint64_t state = 1;
    uint32_t next() noexcept
    {
        state = ((uint32_t) state * 1103515245u + 12345u) & 0x7fffffffu;
        return (uint32_t) state;
    }
};

/** A phase running at one cycle per period; the base of every shape but the n-phase sine. */
class LfoPhaseOsc : public LfoOscInterface
{
public:
    void do_set_sample_freq (float sampleRate) override;
    void do_set_period (float seconds) override;
    void do_set_phase (double ph) override { phase = ph; }
    void do_set_variation (int, float) override {}
    bool do_is_using_variation (int) const override { return false; }
    void do_tick (long n) override { advance_phase (n); }
    double do_get_phase() const override { return phase; }
    void do_clear_buffers() override {}

protected:
    void advance_phase (long n) noexcept;

    double phase = 0.0;
    double increment = 1.0 / 44100.0;
    float sampleRate = 44100.0f;
    float period = 1.0f;
};

class LfoOscSin final : public LfoPhaseOsc
{
public:
    float do_get_val() const override;
};

/** +1 at phase 0, -1 at phase 0.5. */
class LfoOscTriangle final : public LfoPhaseOsc
{
public:
    float do_get_val() const override;
};

class LfoOscSquare final : public LfoPhaseOsc
{
public:
    float do_get_val() const override;
};

/** Rises from -1 to +1. */
class LfoOscSaw final : public LfoPhaseOsc
{
public:
    float do_get_val() const override;
};

/** Half-cosine ramp: -1 at phase 0, rising smoothly to +1 at the end of the cycle. */
class LfoOscHalfCos final : public LfoPhaseOsc
{
public:
    float do_get_val() const override;
};

/** A new random value in [-1, 1) at every tick. */
class LfoOscNoiseWhite final : public LfoPhaseOsc
{
public:
    LfoOscNoiseWhite();
    void do_tick (long n) override;
    float do_get_val() const override { return value; }
    void do_clear_buffers() override;

private:
    LfoRandom random;
    float value = 0.0f;
};

/** White noise at a 256th of the sample rate, low-passed at 1 / period Hz by one pole
    (two in series when red), scaled so the level does not depend on the cutoff. */
class LfoOscNoiseFiltered : public LfoPhaseOsc
{
public:
    void do_set_sample_freq (float sampleRate) override;
    void do_set_period (float seconds) override;

protected:
    void set_up_filter() noexcept;
    /** One noise step per 256 samples accumulated; each calls filter_step. */
    void run_steps (long n) noexcept;
    virtual void filter_step (float input) noexcept = 0;

    LfoRandom random;
    float scale = 1.0f;
    float coefficient = 0.0f;
    int64_t counter = 0;
};

class LfoOscNoiseBrown final : public LfoOscNoiseFiltered
{
public:
    LfoOscNoiseBrown();
    void do_tick (long n) override;
    float do_get_val() const override { return y; }
    void do_clear_buffers() override;

private:
    void filter_step (float input) noexcept override;
    float y = 0.0f;
};

class LfoOscNoiseRed final : public LfoOscNoiseFiltered
{
public:
    void do_tick (long n) override;
    float do_get_val() const override { return y2; }
    void do_clear_buffers() override;

private:
    void filter_step (float input) noexcept override;
    float y1 = 0.0f, y2 = 0.0f;
};

/** Sine whose phase steps by 1/n at a rate set by variation 0; n from variation 1.
    With both variations 0 it repeats the positive half-cycle once per period. */
class LfoOscNPhase final : public LfoOscInterface
{
public:
    void do_set_sample_freq (float sampleRate) override;
    void do_set_period (float seconds) override;
    void do_set_phase (double ph) override;
    void do_set_variation (int index, float value) override;
    bool do_is_using_variation (int index) const override { return index == 0 || index == 1; }
    void do_tick (long n) override;
    float do_get_val() const override;
    double do_get_phase() const override { return phase; }
    void do_clear_buffers() override {}

private:
    void recompute() noexcept;

    float sampleRate = 44100.0f;
    double phase = 0.0;
    double increment = 1.0 / 88200.0;
    double stepPosition = 0.0;
    double stepIncrement = 1.0 / 44100.0;
    float variation0 = 0.0f, variation1 = 0.0f;
    float period = 1.0f;
    float stepRateRatio = 1.0f;
    float stepSize = 0.5f;
    int phaseCount = 2;
};

/** Sine whose phase is bent, after a wait of two thirds of a period, by a random smooth
    excursion lasting 0.25 to 4 periods: a bump, or one whole cycle added or taken away. */
class LfoOscChaosin final : public LfoPhaseOsc
{
public:
    LfoOscChaosin();
    void do_set_sample_freq (float sampleRate) override;
    void do_set_period (float seconds) override;
    void do_tick (long n) override;
    float do_get_val() const override;
    void do_clear_buffers() override;

private:
    void set_up_wait() noexcept;
    void start_excursion() noexcept;
    void end_excursion() noexcept;

    int64_t waitInterval = 256;
    int64_t waitCounter = 0;
    float u = 0.0f;
    float positionIncrement = 0.0f;
    float excursion = 0.0f;
    float amplitude = 1.0f;
    LfoRandom random;
    int kind = 0;
    int negate = 0;
    bool running = false;
};
} // namespace dsp
