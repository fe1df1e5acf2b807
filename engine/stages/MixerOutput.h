#pragma once

#include "engine/dsp/Biquad.h"
#include "engine/dsp/FourPolePath.h"
#include "engine/dsp/LadderPath.h"
#include "engine/dsp/TwoPolePath.h"
#include "engine/stages/RecordedPath.h"

#include <array>
#include <vector>

// The end of a voice's mixer section, after its filters: the crossfade between filter
// types, the high-pass and the VCA. The section records each sub-block's filter outputs and
// settings here, so the filter paths of several voices can run together over a whole block
// before each voice finishes its sub-blocks in order, with the same arithmetic as at once.
class MixerOutput
{
public:
    static constexpr int capacity = 2048; // voice samples of one recorded block

    // Where a crossfade slot's signal comes from: a recorded path's output at an offset.
    enum class Path { fourPole, ladder, twoPole };
    struct Source
    {
        Path path = Path::fourPole;
        int offset = 0;
    };

    struct Step
    {
        int position = 0, n = 0;
        std::array<Source, 2> sources;
        bool fading = false;
        float fadeStart = 0.0f, fadeEnd = 0.0f;
        float gainStart = 0.0f, gainEnd = 0.0f, depthStart = 0.0f, depthEnd = 0.0f;
        bool envelope = false;
        float velocityStart = 1.0f, velocityEnd = 1.0f;
        bool velocity = false;
    };

    // The two-pole path runs the filter object its owner keeps.
    explicit MixerOutput (dsp::IFilter2PoleType1& twoPoleFilter);

    // The voice rate; the paths run at 2 and 4 times it. Audio stopped.
    void setSampleRate (float fs);
    // A new block: pending high-pass changes take effect, the records start empty.
    void beginBlock() noexcept;
    // The voice samples the block's sub-blocks recorded so far.
    int getRecordedLength() const noexcept { return numSteps == 0 ? 0 : steps[numSteps - 1].position + steps[numSteps - 1].n; }

    RecordedPath<dsp::FourPolePath>& getFourPole() noexcept { return fourPole; }
    RecordedPath<dsp::LadderPath>& getLadder() noexcept { return ladder; }
    RecordedPath<dsp::TwoPolePath>& getTwoPole() noexcept { return twoPole; }
    float* envelopeCopy (int position) noexcept { return envelope.data() + position; }
    void addStep (const Step& step) noexcept;

    // High-pass changes wait for the sub-block they precede.
    // historyScale 1 leaves the output history as it is.
    void setHighPass (float cutoff, float sampleRate, float historyScale) noexcept;
    void clearHighPass() noexcept;

    // After the paths' jobs ran.
    void finishPaths() noexcept;
    // Runs the recorded block's path jobs alone.
    void runPathsAlone() noexcept;

    int getNumSteps() const noexcept { return (int) numSteps; }
    // The next recorded sub-block's output, n samples into out; false, and silence, when it
    // turned non-finite (the filter states then start again).
    bool renderStep (float* out) noexcept;

private:
    struct HighPassChange
    {
        int step;
        bool clear;
        float cutoff, sampleRate, historyScale;
    };
    void applyHighPassChanges (int upToStep) noexcept;
    void amplify (const Step& s, float* out) const noexcept;
    const float* source (const Step& s, int slot) noexcept;

    RecordedPath<dsp::FourPolePath> fourPole { capacity };
    RecordedPath<dsp::LadderPath> ladder { capacity };
    RecordedPath<dsp::TwoPolePath> twoPole;
    dsp::Biquad highPassFilter;

    std::vector<float> envelope;
    std::vector<Step> steps;
    size_t numSteps = 0, nextStep = 0;

    std::vector<HighPassChange> highPassChanges;
    size_t numHighPassChanges = 0, appliedHighPassChanges = 0;
};
