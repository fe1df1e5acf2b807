/*
 * Runs a stereo delay over sub-blocks. Parameter setters turn host values into wet, feedback and
 * routing targets, while new delay times only raise flags that applyPendingTimes serves between
 * chunks. processSubBlock works through the parameter queue and a clear request, then reads both
 * lines, routes their outputs through the ping-pong crossfade and lets each line finish into the
 * buffer. idleCounter measures how long the wet gain has been at zero; once it reaches idleLength
 * the lines are skipped instead of rendered.
 */
#include "engine/stages/KV_DelayStage.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/PendingFlag.h"
#include "engine/stages/EffectStageBase.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float activityThreshold = 0.001f;
constexpr float highestFeedback = 0.999f;
} // namespace

KV_DelayStage::KV_DelayStage(juce::AudioProcessorValueTreeState& tree, float rate, vaxo::TimeUnit& tempo,
                             MacroManager& registry)
    : XModdedProcessor(tree, rate, tempo, registry, patchManagerOwning(tree)),
      amount(tempo, 1, 1, XModParameterType::additive),
      leftTime(tempo, 1, 1, XModParameterType::multiplicative),
      rightTime(tempo, 1, 1, XModParameterType::multiplicative),
      feedback(tempo, 1, 1, XModParameterType::additive)
{
    leftLine.prepare(rate, maximumTime);
    rightLine.prepare(rate, maximumTime);
    cross.set_sample_rate(rate);
    // Counter and limit start equal, so a new stage counts as idle and its first audible sub-block
    // takes the wake-up path. At 48000 Hz the limit is 72000 samples.
    idleLength = idleCounter = (long) std::floor(1.5 * rate + 0.5);

    // While the switch is off a new amount is not passed on; the state setter below reads it back
    // when the switch turns on.
    initialiseXModParameter(amount, [this](float a) {
        if (state.getValue() != 0.0f)
            setWet(a);
    }, ParameterIDs::DelayAmount, 1);
    initialiseXModParameter(feedback, [this](float f) {
        // Stays below 1, the gain at which a recirculating echo would no longer die away.
        const float held = std::min(f, highestFeedback);
        leftLine.setFeedbackTarget(held);
        rightLine.setFeedbackTarget(held);
    }, ParameterIDs::DelayFeedback, 1);
    // The value is not used here, because applyPendingTime may have to wait for a running
    // transition. Several changes in that time end as one, with the value read when the flag is
    // served.
    initialiseXModParameter(leftTime, [this](float) { leftTimePending.store(true); }, ParameterIDs::DelayTimeL, 1);
    initialiseXModParameter(rightTime, [this](float) { rightTimePending.store(true); }, ParameterIDs::DelayTimeR, 1);
    initialiseParameter(pingPongMode, [this](float p) { cross.set_target(p == 0.0f ? 0.0f : 1.0f); },
                        ParameterIDs::DelayPPMode);
    initialiseParameter(state, [this](float s) { setWet(s != 0.0f ? amount.getValue() : 0.0f); },
                        ParameterIDs::DelayState);
    initialiseParameter(timeLink, {}, ParameterIDs::DelayTimeLink);
}

void KV_DelayStage::setWet(float a) noexcept
{
    // Amounts under 0.001 become exactly 0, which lets processSubBlock find the lines silent:
    // 0.0005 gives a target of 0, 0.01 is passed on as it is.
    const bool active = a >= activityThreshold;
    leftLine.setWetTarget(active ? a : 0.0f);
    rightLine.setWetTarget(active ? a : 0.0f);
}

void KV_DelayStage::setSampleRate(float rate)
{
    for (auto* p : { &amount, &leftTime, &rightTime, &feedback })
        p->killRamp();
    leftLine.prepare(rate, maximumTime);
    rightLine.prepare(rate, maximumTime);
    idleLength = idleCounter = (long) std::floor(1.5 * rate + 0.5);
    cross.set_sample_rate(rate);
    XModdedProcessor::setSampleRate(rate);
}

void KV_DelayStage::setBuffers(WorkBufferBank& bank)
{
    XModdedProcessor::setBuffers(bank);
    leftRead = bank[leftReadBuffer].data();
    rightRead = bank[rightReadBuffer].data();
}

void KV_DelayStage::tempoChanged(float tempo)
{
    XModdedProcessor::tempoChanged(tempo);
    clearStage();
    // The times are held in beats, so both lines need new seconds although no time parameter
    // moved.
    leftTimePending.store(true);
    rightTimePending.store(true);
    applyPendingTimes();
}

void KV_DelayStage::clearStage() noexcept
{
    for (auto* p : { &amount, &leftTime, &rightTime, &feedback })
        p->killRamp();
    leftLine.clear();
    rightLine.clear();
    // Puts the stage straight into idle: silent sub-blocks are skipped at once, and the next
    // audible one goes through the wake-up.
    idleCounter = idleLength;
}

void KV_DelayStage::applyPendingTime(DelayLine& line, std::atomic<bool>& pending, XModParameter& time) noexcept
{
    // A line takes a new time only at transition position 0. Otherwise the flag stays raised and a
    // later call tries again.
    if (line.getTransitionPosition() != 0 || ! pending.load())
        return;
    // Beats to seconds: 1 beat is 0.5 s at tempo 120 and 1 s at tempo 60.
    line.setDelayTime((float) ((double) time.getValue() * 60.0 / timeUnit.get_tempo()));
    pending.store(false);
}

void KV_DelayStage::applyPendingTimes() noexcept
{
    applyPendingTime(leftLine, leftTimePending, leftTime);
    applyPendingTime(rightLine, rightTimePending, rightTime);
}

void KV_DelayStage::processSubBlock(juce::AudioBuffer<float>& buffer, int offset, int n) noexcept
{
    processParameterChangeQueue(n);
    if (takePending(clearRequest))
        clearStage();

    jassert(leftRead != nullptr); // setBuffers must come before audio
    if (leftRead == nullptr || n <= 0)
        return;

    const auto silent = [](const DelayLine& line) {
        // setWet hands out no negative gains, so the sum is near 0 only when the gain has arrived
        // at 0 and is also meant to stay there. A fade in either direction counts as sounding.
        return std::abs(line.wetRamp().target() + line.wetRamp().value()) < 1e-9;
    };
    if (! silent(leftLine) || ! silent(rightLine))
    {
        if (idleCounter >= idleLength)
        {
            // Waking up: what the rings hold is stale.
            leftLine.forgetContent();
            rightLine.forgetContent();
        }
        idleCounter = 0;
    }
    else if (idleCounter >= idleLength)
    {
        // Times are still served while idle, so a change made in silence does not have to wait for
        // the delay to wake.
        applyPendingTimes();
        leftLine.skip_block(n);
        rightLine.skip_block(n);
        return;
    }

    const bool stereo = buffer.getNumChannels() > 1;
    for (int p = 0; p < n;)
    {
        // Both lines advance by the same count, so the shorter of their two limits sets the chunk.
        const int chunk = (int) std::min<long>({ (long) (n - p), leftLine.begin_block(), rightLine.begin_block() });

        const float s = (float) cross.get_position();
        const float e = (float) cross.advance(chunk);
        if (s < 1e-5f && e < 1e-5f)
        {
            leftLine.read_block(leftRead, chunk);
            rightLine.read_block(rightRead, chunk);
        }
        else if (s > 0.99999f && e > 0.99999f)
        {
            // Fully swapped: the lines read straight into each other's buffer, which saves the
            // mixing loop below.
            leftLine.read_block(rightRead, chunk);
            rightLine.read_block(leftRead, chunk);
        }
        else
        {
            leftLine.read_block(leftRead, chunk);
            rightLine.read_block(rightRead, chunk);
            // The crossfade moves linearly from s towards e within the chunk. At c = 0.25 the left
            // side gets 0.75 of the left line and 0.25 of the right, and the right side the mirror
            // image.
            const float step = (e - s) / (float) chunk;
            for (int i = 0; i < chunk; ++i)
            {
                const float c = s + (float) i * step;
                const float l = leftRead[i], r = rightRead[i];
                leftRead[i] = (1.0f - c) * l + c * r;
                rightRead[i] = c * l + (1.0f - c) * r;
            }
        }

        leftLine.finish_block(buffer.getWritePointer(0, offset + p), leftRead);
        // In a mono buffer both lines work on channel 0, one after the other.
        rightLine.finish_block(buffer.getWritePointer(stereo ? 1 : 0, offset + p), rightRead);
        // Served after each chunk, so a time that waited for a transition can start in the middle
        // of a sub-block.
        applyPendingTimes();
        p += chunk;
    }
    idleCounter += n;
}
