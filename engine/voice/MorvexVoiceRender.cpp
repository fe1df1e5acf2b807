// Block rendering of MorvexVoice: sub-blocks cut at the LFO's half cycles, the parameter
// step, the signal chain through the four stages, pan, and going to rest when silent.
#include "engine/voice/MorvexVoice.h"

#include "engine/parameters/PendingFlag.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int monoSlot = 14;
constexpr float audibleLevel = 0.004f;
constexpr float silentGain = 1e-5f;
constexpr float idleModulation = 1e-4f;
} // namespace

void MorvexVoice::renderBlock (int numSamples)
{
    renderSubBlocks (numSamples, false);
}

void MorvexVoice::renderFront (int numSamples)
{
    jassert (numSamples <= MixerOutput::capacity);
    mixer.getCore().beginDeferredBlock();
    renderSubBlocks (std::min (numSamples, MixerOutput::capacity), true);
}

void MorvexVoice::prefetchParameterWork() const noexcept
{
    // Only a patch change or a fresh note leaves much to fetch; in other blocks the queues hold
    // a few entries or none.
    if (! (killRampsRequest.load() || patchChangeRequest.load()))
        return;
    prefetchQueued();
    for (const XModdedProcessor* stage : stages())
        stage->prefetchQueued();
    for (const auto* follower : modulatedFollowers)
        follower->prefetchNoteState();
}

void MorvexVoice::renderSubBlocks (int numSamples, bool deferred)
{
    jassert (numSamples <= (int) buffers[0].size());
    numSamples = std::min (numSamples, (int) buffers[0].size());
    servicePatchChange();
    // A short half-cycle distance keeps the rest of the block's sub-blocks as short.
    long cap = std::clamp (subBlockSize.load (std::memory_order_relaxed), 1, MixerStage::maxSubBlock);
    const float* mono = buffers[monoSlot].data();
    numRecordedSteps = 0;
    for (int position = 0; position < numSamples;)
    {
        cap = std::max (1l, std::min (cap, control.prepareSubBlock (keyboard.getHeldCount())));
        const int n = (int) std::min<long> (cap, numSamples - position);
        updateParameters (n);
        const bool audible = processSubBlock (position, n);
        const auto span = pan.advance (n, panSpread.getValue());
        if (deferred)
            recordedSteps[numRecordedSteps++] = { n, audible, span };
        else
            VoicePan::apply (span, mono, buffers[0].data() + position, buffers[1].data() + position, n);
        position += n;
    }

    if ((isActive || deactivateRequest.load()) && isSilent())
        deactivate();
}

void MorvexVoice::renderRecorded()
{
    auto& core = mixer.getCore();
    core.finishDeferredBlock();
    float* mono = buffers[monoSlot].data();
    int position = 0;
    for (size_t i = 0; i < numRecordedSteps; ++i)
    {
        const auto& step = recordedSteps[i];
        float* stepMono = mono + position;
        if (step.audible)
            core.renderDeferredStep (stepMono);
        else
            writeSilence (stepMono, step.n);
        VoicePan::apply (step.pan, stepMono, buffers[0].data() + position, buffers[1].data() + position, step.n);
        position += step.n;
    }
}

void MorvexVoice::addOutputTo (juce::AudioBuffer<float>& buffer, int startSample, int numSamples) const
{
    numSamples = std::min (numSamples, (int) buffers[0].size());
    const float* left = buffers[0].data();
    const float* right = buffers[1].data();
    if (buffer.getNumChannels() == 2)
    {
        buffer.addFrom (0, startSample, left, numSamples);
        buffer.addFrom (1, startSample, right, numSamples);
    }
    else if (buffer.getNumChannels() > 0)
    {
        buffer.addFrom (0, startSample, left, numSamples);
        buffer.addFrom (0, startSample, right, numSamples);
    }
}

void MorvexVoice::updateParameters (int n)
{
    // A follower without a ramp has none to drop; leaving it alone also leaves it to a
    // thread that applies a change to it at once. Of the others only the modulated ones and
    // those waiting in a queue have anything to drop, so the rest (most) are not touched.
    const bool killRamps = killRampsRequest.load();
    if (killRamps)
    {
        for (AudioProcessorBase* owner : std::initializer_list<AudioProcessorBase*> { this, &generator, &mixer, &control, &sampleHold })
            owner->killQueuedRamps();
        for (const auto* follower : modulatedFollowers)
            follower->prefetchNoteState();
        for (auto* follower : modulatedFollowers)
            follower->killRamp();
    }

    processParameterChangeQueue (n);
    applyPendingGlideTimes();

    const bool dirty = takePending (pitchDirty);
    if (dirty || ! glide1.hasEnded() || ! glide2.hasEnded() || bend.needsUpdate())
        updatePitch (n);

    if (killRamps)
    {
        killRampsRequest.exchange (false);
        snapSmoothers();
    }
    freshStart = false;
    retriggerMark = false;
    if (deactivateRequest.load() && keyboard.getHeldCount() <= 0)
        deactivate();
}

void MorvexVoice::applyPendingGlideTimes()
{
    const float t1 = glide1TimeRequest.exchange (-1.0f);
    if (t1 >= 0.0f)
        glide1.setTime (t1);
    const float t2 = glide2TimeRequest.exchange (-1.0f);
    if (t2 >= 0.0f)
        glide2.setTime (t2);
}

void MorvexVoice::updatePitch (int n)
{
    glide1.advance (n);
    glide2.advance (n);
    bend.advance (n);
    const auto bendPitch = (float) bend.pitch();
    const float octave = octaveShiftPitch.load();
    vco1Pitch = (int32_t) (bendPitch + glide1.pitch() + octave);
    vco2Pitch = (int32_t) (bendPitch + glide2.pitch() + octave);
    generator.setKeyboardPitches (vco1Pitch, vco2Pitch);
}

void MorvexVoice::snapSmoothers()
{
    mixer.getCore().snapSmoothers();
    pan.snap();
}

bool MorvexVoice::processSubBlock (int64_t, int64_t numSamples)
{
    const int n = (int) numSamples;
    for (AudioProcessorBase* s : stages())
        s->processParameterChangeQueue (n);

    const auto& lfo = control.getCore();
    if (lfo.isCycleStart() && sampleHold.clockedByLfo())
        shTriggerRequest = true;
    control.renderSubBlock (n);
    // A voice at rest renders no oscillator: its modulation waits for the first sub-block it sounds in.
    if (isActive)
        generator.updateModulation (n, { lfo.getLfoSine(), lfo.getLfoSquare(), shOutput, shLastSample });

    const auto& amp = mixer.getCore();
    const bool envelopeActive = lfo.isAdsrActive() || lfo.isArActive();
    const bool audible = amp.getVcaGainLevel() > audibleLevel || (envelopeActive && amp.getVcaDepthLevel() > audibleLevel);
    if (audible && isActive)
    {
        if (! wasAudible)
        {
            restartStageModulators();
            // The filters did not run while the voice was silent: what they hold is gone.
            mixer.getCore().clearFilterStates();
        }
        auto& sh = sampleHold.getCore();
        generator.render (n, sh, { mixer.mayMix (3), mixer.mayMix (0) });
        sampleHold.sampleAndLag (n, shTriggerRequest);
        mixer.processSubBlock (n, { lfo.getLfoSine(), shOutput, mixer.getAftertouchPressure(), vco1Pitch });
        // The next sub-block's modulation sources.
        shOutput = sh.getOutput();
        shLastSample = sh.getMix()[2 * n - 1];
    }
    else
    {
        writeSilence (buffers[monoSlot].data(), n);
    }
    wasAudible = audible;
    shTriggerRequest = false;
    return audible && isActive;
}

void MorvexVoice::writeSilence (float* mono, int n) noexcept
{
    // Tiny values keep the following filters and mixes away from denormals.
    std::fill_n (mono, n, 0.0f);
    mono[0] = 5e-20f;
    mono[n / 2] = -1e-20f;
}

void MorvexVoice::restartStageModulators()
{
    for (XModdedProcessor* s : stages())
        s->markModulatorsStarted (true);
}

bool MorvexVoice::isSilent()
{
    if (keyboard.getHeldCount() > 0 || ! (mixer.getCore().getLastGain() < silentGain))
        return false;
    if (! glide1.hasEnded() || ! glide2.hasEnded())
        return false;
    // The VCA gain's own modulation could still lift it.
    if (vcaGainFollower->getLfo().getDepth() > idleModulation)
        return false;
    auto& envelope = vcaGainFollower->getEnvelope();
    if (std::abs (envelope.getDepth()) > idleModulation && envelope.getEnvelope().get_section() != dsp::AdsrLin::idle)
        return false;
    return ! selfTriggering || (! isPolyMode && currentVoice != ownerVoice);
}

void MorvexVoice::deactivate()
{
    keyboard.clear();
    isActive = false;
    currentNote = -1;
    // The next note starts its filters from silence, whatever cutoffs it meets.
    mixer.getCore().clearFilterStates();
    for (XModdedProcessor* s : stages())
        s->markModulatorsStarted (false);
    deactivateRequest.store (false);
}
