#pragma once

#include <cstdint>
#include <vector>

namespace dsp
{
// Power-of-two ring of float samples, sized for the longest delay at a rate.
struct DelayLineData
{
    std::vector<float> storage;
    float* ring = nullptr;
    float sampleRate = 44100.0f;
    float maximumTime = 0.0f; // seconds
    long extra = 128;         // samples added to the nominal length
    long size = 0;            // ring length, a power of two
    long mask = 0;

    // Resizes (and zeroes) the ring; allocates, so never on the audio thread.
    void update_buffer_size();
};

// Gain that glides linearly to a new target over 128 samples, advanced chunk by chunk.
class DelayGainRamp
{
public:
    static constexpr double rampLength = 128.0;

    void setTarget(float newTarget) noexcept;
    void jumpToTarget() noexcept;
    void advance(long samples) noexcept;

    double value() const noexcept { return current; }
    float target() const noexcept { return goal; }

private:
    double current = 0.0;
    double increment = 0.0;
    float goal = 0.0f;
};
} // namespace dsp

// A block-processed delay on a power-of-two ring. A new delay time never jumps:
// small changes glide the read position over 128 samples, larger ones crossfade
// between the old and the new read position. After a clear the ring's old content
// reads as silence until it has been overwritten, so clearing costs no zeroing
// on the audio thread. All members run on the audio thread except prepare().
class DelayLine
{
public:
    static constexpr long chunkLength = 128;  // longest chunk, also the transition length
    static constexpr long shortestDelay = 128; // samples; a chunk never reads what it writes

    DelayLine();
    virtual ~DelayLine() = default;

    // Sizes the ring for rate and the longest delay in seconds, then clears. Allocates.
    void prepare(float rate, float maximumTimeSeconds);

    void setDelayTime(float seconds) noexcept { delayTime = seconds; }
    void setWetTarget(float gain) noexcept { wet.setTarget(gain); }
    void setFeedbackTarget(float gain) noexcept { feedback.setTarget(gain); }

    // Starts a chunk; returns the longest chunk allowed now (never 0 once prepared).
    long begin_block() noexcept;
    // Writes count delayed samples to out.
    void read_block(float* out, long count) noexcept;
    // io holds the dry chunk and receives dry + delayed x wet; delayed is fed back.
    void finish_block(float* io, const float* delayed) noexcept;
    // Advances the gain ramps over an idle sub-block of n samples.
    void skip_block(long n) noexcept;

    // Empties the line: old echoes are gone, ramps at their targets, no transition.
    void clear() noexcept;
    // The ring's content is out of date: it reads as silence and the next chunk fades in.
    void forgetContent() noexcept;

    const dsp::DelayGainRamp& wetRamp() const noexcept { return wet; }
    long getTransitionPosition() const noexcept { return transitionPosition; }
    long getRingSize() const noexcept { return data.size; }
    long getMaximumDelay() const noexcept { return maximumDelay; }

private:
    // A read position in 32.32 fixed point.
    struct Reader
    {
        long index = 0;
        uint32_t fraction = 0;
        long stepIndex = 1;
        uint32_t stepFraction = 0;

        void start(double position, double speed) noexcept;
        void advance() noexcept;
        float weight() const noexcept { return (float) fraction * 2.3283064365386963e-10f; }
    };

    template <bool CheckStale>
    void readChunk(float* out, long count) noexcept;
    template <bool CheckStale>
    float tap(long index) const noexcept;
    template <bool CheckStale>
    float interpolate(const Reader& r) const noexcept;

    dsp::DelayLineData data;
    float sampleRate = 44100.0f;
    float delayTime = 0.5f; // seconds
    dsp::DelayGainRamp wet;
    dsp::DelayGainRamp feedback;
    long writePosition = 0;
    long freshSamples = 0; // ring samples written since the content went out of date
    long transitionPosition = 0;
    long maximumDelay = 0;
    long blockCount = 0;
    float newDelay = 128.0f;
    float oldDelay = 128.0f;
    float newSpeed = 1.0f;
    float oldSpeed = 1.0f;
    int transitionMode = 0; // 0 static, 1 glide, 2 crossfade
    bool fadeInPending = false;
};
