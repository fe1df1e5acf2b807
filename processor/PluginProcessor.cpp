#include "processor/PluginProcessor.h"

#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/ParameterLocking.h"
#include "engine/parameters/StateNodes.h"

namespace
{
// The rate until a device is prepared.
constexpr float initialSampleRate = 44100.0f;
} // namespace

Morvex3AudioProcessor::Morvex3AudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    , AudioProcessorBase (parameters, initialSampleRate, macroManager, nullptr)
    , parameters (*this, &undoManager, Constants::StateNodes::ParameterStateNode, createParameterLayout())
{
    for (const auto* id :
         { &ParameterIDs::Macro1, &ParameterIDs::Macro2, &ParameterIDs::Macro3, &ParameterIDs::Macro4 })
        if (auto* macro = dynamic_cast<KV_MacroProcessorParameter*> (parameters.getParameter (*id)))
            macro->setParameterTree (&parameters);

    initialiseParameter (
        dontTrackHostTempo, [this] (float value) { tempoHandOver.setTimeMode (value); },
        ParameterIDs::DontTrackHostTempo);
}

Morvex3AudioProcessor::~Morvex3AudioProcessor() = default;

void Morvex3AudioProcessor::lockParameters (const juce::StringArray& ids, bool shouldLock)
{
    ParameterLocking::lockParameters (parameters, ids, shouldLock);
}

void Morvex3AudioProcessor::prepareToPlay (double sampleRate, int)
{
    setSampleRate ((float)sampleRate);
}

void Morvex3AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::ScopedNoDenormals noDenormals;
    tempoHandOver.applyPendingTempo();
    updateParameters (buffer.getNumSamples());
    buffer.clear();
}

juce::AudioProcessorEditor* Morvex3AudioProcessor::createEditor()
{
    return new juce::GenericAudioProcessorEditor (*this);
}
