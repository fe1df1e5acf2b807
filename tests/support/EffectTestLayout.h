/*
 * Builds a parameter tree for the global effects and the stages that work on it. The layout
 * function asks the generator for each modulatable parameter together with its sub-parameters,
 * moves them into one layout and then adds the plain parameters. The rig gives that layout to a
 * tree host, builds the stages on the host's tree and hands them to the chain. Its members depend
 * on one another in declaration order, and its constructor then brings the stages to the wanted
 * rate.
 */
#pragma once

#include "engine/parameters/KV_ProcessorParameterBool.h"
#include "engine/parameters/KV_ProcessorParameterInt.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/ScalingFunctions.h"
#include "engine/parameters/XModProcessorParameterGenerator.h"
#include "engine/stages/EffectChain.h"
#include "engine/stages/KV_DelayStage.h"
#include "engine/stages/KV_DistortionStage.h"
#include "engine/stages/KV_OutputAmpStage.h"
#include "engine/stages/KV_ReverbStage.h"
#include "tests/support/ParameterTreeHost.h"

#include <memory>

// The host parameters of the global effects with their table ranges and
// defaults, each modulatable one with its 14 sub-parameters.
inline juce::AudioProcessorValueTreeState::ParameterLayout makeEffectTestLayout(vaxo::TimeUnit& timeUnit)
{
    namespace ID = ParameterIDs;
    using Range = juce::NormalisableRange<float>;
    using Generator = XModProcessorParameterGenerator;
    Generator generator(timeUnit);
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    // The list is taken by value so that its elements can be moved into the layout, which owns the
    // parameters from then on.
    const auto add = [&layout](Generator::ParameterList list) {
        for (auto& p : list)
            layout.add(std::move(p));
    };
    // NormalisableRange expects the function from 0..1 to a value first and its inverse second, so
    // the denormalising function must come before the normalising one.
    const auto curved = [](float start, float end, auto to, auto from) {
        return Range(start, end, to, from);
    };

    add(generator.createFloat(ID::OutputAmp, "Amp",
                              curved(0.0f, 1.0f, ScalingFunctions::denormaliseVolume, ScalingFunctions::normaliseVolume),
                              1.0f));
    add(generator.createFloat(ID::DelayAmount, "Delay Amount",
                              curved(0.0f, 1.0f, ScalingFunctions::denormaliseVolume, ScalingFunctions::normaliseVolume),
                              1.0f));
    add(generator.getNormalisedXModParameter(ID::DelayFeedback, "Delay Feedback", 0.0f));
    // Both delay times share one range, and the ID is also passed as the name. They are wrapped
    // here directly because they need the time-base parameter type. The loop runs over pointers so
    // that the ID strings are not copied.
    for (const auto* id : { &ID::DelayTimeL, &ID::DelayTimeR })
        add(Generator::makeWithSubParameters(std::make_unique<Generator::ParameterWrapper<TimebaseProcessorParameterFloat>>(
            timeUnit, *id, *id,
            curved(0.03125f, 2.0f, ScalingFunctions::denormaliseDelayTime, ScalingFunctions::normaliseDelayTime),
            0.03125f, "", KV_ProcessorParameterFloat::TextFunction {}, KV_ProcessorParameterFloat::ParseFunction {})));
    add(generator.createFloat(ID::ReverbDamping, "Reverb Damping", Range(-1.0f, 1.0f), 0.0f));
    add(generator.getNormalisedXModParameter(ID::ReverbDecay, "Reverb Decay", 0.4f));
    add(generator.createFloat(ID::ReverbModFreq, "Reverb Mod Freq", Range(0.05f, 5.0f), 1.0f));
    add(generator.getNormalisedXModParameter(ID::ReverbModDepth, "Reverb Mod Depth", 0.3f));
    add(generator.getNormalisedXModParameter(ID::ReverbMix, "Reverb Mix", 0.0f));
    add(generator.createFloat(ID::DistortionGain, "Distortion Gain",
                              curved(0.0f, 1.0f, ScalingFunctions::denormaliseDistVolume,
                                     ScalingFunctions::normaliseDistVolume),
                              0.0f));
    // The skew places 0.2 at the middle of the control: 0.5 to the power 1 / 0.4306765 is 0.2.
    // Values snap to steps of 0.00001.
    add(generator.createFloat(ID::DistortionTone, "Distortion Tone", Range(0.0f, 1.0f, 0.00001f, 0.4306765f), 0.0f));

    // The parameters from here on have no sub-parameters, so they go into the layout without the
    // generator.
    layout.add(std::make_unique<KV_ProcessorParameterBool>(ID::DelayPPMode, "Delay Mode", false));
    layout.add(std::make_unique<KV_ProcessorParameterBool>(ID::DelayState, "Delay State", true));
    layout.add(std::make_unique<KV_ProcessorParameterBool>(ID::DelayTimeLink, "Delay Time Sync", false));
    layout.add(std::make_unique<KV_ProcessorParameterBool>(ID::ReverbState, "Reverb State", true));
    layout.add(std::make_unique<KV_ProcessorParameterBool>(ID::DistortionState, "Distortion State", false));
    layout.add(std::make_unique<KV_ProcessorParameterFloat>(ID::ReverbSize, "Reverb Size", 0.0f, 2.0f, 1.0f));
    layout.add(std::make_unique<KV_ProcessorParameterFloat>(ID::ReverbPredelay, "Reverb Pre Delay", 0.0f, 1.0f, 0.1f));
    layout.add(std::make_unique<KV_ProcessorParameterInt>(ID::DistortionType, "Distortion Type", 0, 2, 0));
    return layout;
}

// The four global stages on a parameter tree of their own, with the shared work
// buffers and the effect chain, prepared for a rate.
struct EffectTestRig
{
    // The stages are built at 44100 whatever the argument is, so the real rate has to be set here
    // before anything is rendered.
    explicit EffectTestRig(float sampleRate)
    {
        // The list names the base class because the four stages have different types, from which
        // no common element type could be deduced.
        for (auto* stage : std::initializer_list<AudioProcessorBase*> { &distortion, &delay, &reverb, &output })
            stage->setSampleRate(sampleRate);
        delay.setBuffers(*bank);
    }

    // Members are built in this order and destroyed in reverse: the layout needs the time unit,
    // the stages need the tree, and the chain needs the stages. Moving one above something it uses
    // would pass on an object that is not built yet.
    vaxo::TimeUnit timeUnit;
    ParameterTreeHost host { makeEffectTestLayout(timeUnit) };
    MacroManager registry;
    // Declared before the delay, which is given these buffers, so the bank is destroyed after it.
    std::unique_ptr<WorkBufferBank> bank = std::make_unique<WorkBufferBank>();
    KV_DelayStage delay { host.tree, 44100.0f, timeUnit, registry };
    KV_ReverbStage reverb { host.tree, 44100.0f, timeUnit, registry };
    KV_DistortionStage distortion { host.tree, 44100.0f, timeUnit, registry };
    KV_OutputAmpStage output { host.tree, 44100.0f, timeUnit, registry };
    EffectChain chain { distortion, delay, reverb, output };
};
