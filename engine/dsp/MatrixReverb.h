#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

// One line of a feedback delay network: a ring read with Catmull-Rom interpolation.
// The network steps its eight lines together, so they share size and write position.
struct SimpleDelay
{
    std::vector<float> buffer; // size samples, made by MatrixReverb8x8::setSampleRate
    int size = 0;              // maximum delay + 2
    int writePosition = 0;
    float sampleRate = 44100.0f;
    int maximumDelay = 0;      // samples
    int written = 0;           // samples from the start that may hold signal since the last clear
    static constexpr float maximumTime = 1.0f; // seconds
};

// The damping of a network's line 0: a one-pole high-pass, then a one-pole low-pass.
struct LineZeroDamping
{
    float highPassState = 0.0f, highPassCoefficient = 0.0f, lowPassState = 0.0f, lowPassCoefficient = 0.0f;

    float step(float line0) noexcept
    {
        highPassState += (line0 - highPassState) * highPassCoefficient;
        lowPassState += ((line0 - highPassState) - lowPassState) * lowPassCoefficient;
        return lowPassState;
    }
};

// One channel of the reverb: eight delay lines fed back through an 8x8 Hadamard
// matrix, with a damping high-pass and low-pass on line 0. The lines run four to an SSE
// register, in the same arithmetic as one at a time.
class MatrixReverb8x8
{
public:
    // Allocates and zeroes every line for rate; never on the audio thread.
    void setSampleRate(float rate);
    // Line positions, outputs, feedback and damping state back to 0 (buffers untouched).
    void resetState() noexcept;
    // Zeroes the line buffers and resets the state.
    void reset() noexcept;

    // in and out may be the same buffer.
    void processBlock(const float* in, float size, float feedbackGain, const float* modulation,
                      float damping, float offset, float* out, int count) noexcept;

    std::array<SimpleDelay, 8>& getLines() noexcept { return lines; }

private:
    std::array<SimpleDelay, 8> lines;
    LineZeroDamping lineZeroDamping;
    float lowPassFrequency = -1.0f, lowPassFactor = 0.0f; // the corner its coefficient is for
    float highPassFrequency = -1.0f, highPassFactor = 0.0f;
    std::array<float, 8> feedbackState {}; // the lines' last outputs, line 0 damped
    float sizeLimit = 1.0f;
};

// The stereo matrix reverb: per channel a predelay ring and a network, with one
// shared modulation LFO. process() takes chunks of at most maxChunk samples.
// A clear resets the state at once and zeroes the buffers a slice per call of
// clearStep(), so no single audio block pays for megabytes of zeroing; only the part
// of each buffer written since the previous clear is zeroed.
class MatrixReverb
{
public:
    static constexpr int maxChunk = 64;
    static constexpr long clearSamplesPerSample = 1024; // floats zeroed per processed sample

    struct Settings
    {
        float predelaySeconds = 0.0f;
        float size = 0.0f;
        float decay = 0.0f;
        float modulationRate = 0.0f;  // Hz
        float modulationDepth = 0.0f; // milliseconds
        float damping = 0.0f;         // -1 .. 1
    };

    MatrixReverb();

    // Re-makes networks and predelay rings for rate; allocates, never on the audio thread.
    void setSampleRate(float rate);

    // wet[c] receives the reverberated in[c] for numChannels (1 or 2) channels, n <= maxChunk.
    void process(const float* const* in, float* const* wet, int numChannels, int n,
                 const Settings& settings) noexcept;

    // Empties the reverb: state now, buffers over the following clearStep() calls.
    void startClear() noexcept;
    // Zeroes the next slice of buffers for a sub-block of n samples; true once all are zero.
    bool clearStep(int n) noexcept;
    bool isClearing() const noexcept { return clearing; }

private:
    struct Predelay
    {
        std::vector<float> buffer;
        int size = 0;
        int writePosition = 0;
        float sampleRate = 44100.0f;
        int maximumDelay = 0;
        int written = 0; // as SimpleDelay::written
    };

    static constexpr int tableSize = 2048;

    void collectRegions();
    // Every region's length becomes its written part, whose count starts again from 0.
    void takeWrittenRegions() noexcept;

    std::array<MatrixReverb8x8, 2> networks;
    std::array<Predelay, 2> predelays;
    float lfoPhase = 0.0f;
    float lfoPhaseIncrement = 1.0f / 44100.0f;
    std::array<float, tableSize> sineTable {};
    std::array<float, maxChunk> modulation {};

    struct Region
    {
        float* data = nullptr;
        std::size_t length = 0;
    };
    std::array<Region, 18> regions {};
    std::size_t clearRegion = 0;
    std::size_t clearOffset = 0;
    bool clearing = false;
};
