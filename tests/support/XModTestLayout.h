/*
 * Supplies parameters to modulate and a stage that shows what the modulation delivers. The layout
 * function creates the parameters for a tree; the recording stage, built on such a tree, then
 * follows those a test adds by id. Each gets an entry whose setter keeps the latest value, counts
 * the calls and can store the whole sequence. The entries stay in place once made, so a test can
 * hold the returned reference and read it after each step.
 */
#pragma once

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/ScalingFunctions.h"
#include "engine/parameters/XModProcessorParameterGenerator.h"
#include "engine/parameters/XModParameterTable.h"
#include "engine/parameters/XModdedProcessor.h"

#include <deque>
#include <vector>

/** A layout of a few modulatable parameters with their real ranges, each with its 14
    sub-parameters, for tests and benchmarks of the modulation. */
inline juce::AudioProcessorValueTreeState::ParameterLayout makeXModTestLayout (vaxo::TimeUnit& timeUnit,
                                                                               const juce::StringArray& extraNormalised = {})
{
    XModProcessorParameterGenerator generator (timeUnit);
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    const auto add = [&layout] (XModProcessorParameterGenerator::ParameterList list) {
        for (auto& p : list)
            layout.add (std::move (p));
    };
    using Range = juce::NormalisableRange<float>;
    namespace ID = ParameterIDs;

    /* The range takes the function from 0..1 to a value first and its inverse second. */
    add (generator.createFloat (ID::VCFFreq, "VCF Cutoff",
                                Range (16.0f, 16000.0f, ScalingFunctions::denormaliseFilterCutoff,
                                       ScalingFunctions::normaliseFilterCutoff),
                                16000.0f, "Hz"));
    add (generator.createFloat (ID::VCO1FreqCoarse, "VCO1 Freq Coarse", Range (-36.0f, 36.0f), 0.0f, "ST"));
    add (generator.getNormalisedXModParameter (ID::VCFResonance, "VCF Resonance", 0.0f));
    add (generator.getNormalisedXModParameter (ID::VCO1Amp, "VCO1 Level", 0.0f));
    add (generator.getTimebaseXModParameter (ID::ARAttack, "AR Env Attack"));
    /* Wrapped directly because this one combines the time-base parameter type with a curved range
       of its own. */
    add (XModProcessorParameterGenerator::makeWithSubParameters (
        std::make_unique<XModProcessorParameterGenerator::ParameterWrapper<TimebaseProcessorParameterFloat>> (
            timeUnit, ID::DelayTimeL, "Delay Time L",
            Range (0.03125f, 2.0f, ScalingFunctions::denormaliseDelayTime, ScalingFunctions::normaliseDelayTime),
            0.03125f, "", KV_ProcessorParameterFloat::TextFunction {}, KV_ProcessorParameterFloat::ParseFunction {})));
    /* The id also serves as the name. It must not be one of those added above, since parameter IDs
       have to be unique within a tree. */
    for (const auto& id : extraNormalised)
        add (generator.getNormalisedXModParameter (id, id, 0.5f));
    return layout;
}

/** A modulated stage whose setters only record the values they receive. */
class RecordingXModStage : public XModdedProcessor
{
public:
    RecordingXModStage (juce::AudioProcessorValueTreeState& tree, float sampleRate, vaxo::TimeUnit& timeUnit,
                        MacroManager& registry)
        : XModdedProcessor (tree, sampleRate, timeUnit, registry, nullptr)
    {
    }

    struct Entry
    {
        Entry (vaxo::TimeUnit& timeUnit, const XModSetting& setting) : parameter (timeUnit, setting) {}
        XModParameter parameter;
        float value = 0.0f;
        /* Counts every call of the setter, even when the value is the same as before, so a test
           can tell a repeated update from none. */
        int calls = 0;
        /* Off at first, because the history grows with each call and may allocate; a test turns it
           on for the entries it wants to trace. */
        bool keepHistory = false;
        std::vector<float> history;
    };

    /** Registers the engine follower of a table parameter; its setter records into the entry. */
    Entry& add (const juce::String& id)
    {
        /* The id must be in the table, since its setting is dereferenced just below to build the
           entry. */
        const auto* setting = XModParameterTable::find (id);
        jassert (setting != nullptr);
        auto& entry = entries.emplace_back (timeUnit, *setting);
        /* The setter keeps a reference to the entry, so the entry must exist at its final address
           before this call. */
        initialiseXModParameter (entry.parameter, [&entry] (float v) {
            entry.value = v;
            ++entry.calls;
            if (entry.keepHistory)
                entry.history.push_back (v);
        }, id,
                                 setting->rateMultiplier);
        return entry;
    }

    /* A deque does not move its elements when one is added at the end, so the references held by
       the setters and by tests stay valid. A vector would break them as it grows, and so would
       erasing an entry still in use. */
    std::deque<Entry> entries;
};
