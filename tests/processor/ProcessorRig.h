#pragma once

#include "engine/parameters/StateNodes.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorScratch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

// A processor under scratch roots, prepared for a rate and block size, with helpers
// that play blocks into a stereo buffer and pump the message thread.
class ProcessorRig
{
public:
    // setUp runs under the scratch roots before the processor is built (to write patch
    // files that its library scan finds, say).
    explicit ProcessorRig(double rate = 48000.0, int blockSize = 512, const std::function<void()>& setUp = {})
        : sampleRate(rate)
    {
        if (setUp)
            setUp();
        prepareProcessor(blockSize);
    }

    // A patch file in the factory folder holding the given normalised values.
    static juce::File writeFactoryPatch(const juce::String& name,
                                        std::initializer_list<std::pair<juce::String, double>> values)
    {
        namespace ids = Constants::PatchIdentifiers;
        const auto file = juce::File(Paths::getPathToPresetsFolder()).getChildFile(name + ".xml");
        auto patch = PatchTree::createPatchTemplate();
        patch.getChildWithName(ids::Metadata).setProperty(ids::Name, name, nullptr);
        patch.getChildWithName(ids::Metadata).setProperty(ids::Collection, "Init", nullptr);
        for (const auto& [id, value] : values)
            patch.getChildWithName(ids::ParameterData)
                .appendChild(juce::ValueTree(ids::Param, { { "id", id }, { "value", value } }), nullptr);
        file.getParentDirectory().createDirectory();
        EXPECT_TRUE(PatchFile::write(patch, file));
        return file;
    }

    // Builds the processor anew (after patch files were written, say).
    void prepareProcessor(int blockSize)
    {
        processor.reset();
        processor = std::make_unique<Morvex3AudioProcessor>();
        processor->prepareToPlay(sampleRate, blockSize);
    }

    Morvex3AudioProcessor& operator*() { return *processor; }
    Morvex3AudioProcessor* operator->() { return processor.get(); }

    void setNormalised(const juce::String& id, float value)
    {
        auto* parameter = processor->getValueTreeState().getParameter(id);
        ASSERT_NE(parameter, nullptr) << id;
        parameter->setValueNotifyingHost(value);
    }

    void setPlain(const juce::String& id, float plainValue)
    {
        auto* parameter = processor->getValueTreeState().getParameter(id);
        ASSERT_NE(parameter, nullptr) << id;
        parameter->setValueNotifyingHost(parameter->convertTo0to1(plainValue));
    }

    float normalised(const juce::String& id) { return processor->getValueTreeState().getParameter(id)->getValue(); }

    // Plays one block of numSamples with the given MIDI into a fresh stereo buffer.
    juce::AudioBuffer<float>& play(int numSamples, juce::MidiBuffer midi = {})
    {
        output.setSize(2, numSamples, false, false, true);
        output.clear();
        processor->processBlock(output, midi);
        return output;
    }

    // Plays numBlocks blocks and keeps everything they produced.
    juce::AudioBuffer<float> playMany(int numBlocks, int blockSize, juce::MidiBuffer firstMidi = {})
    {
        juce::AudioBuffer<float> all(2, numBlocks * blockSize);
        for (int b = 0; b < numBlocks; ++b)
        {
            const auto& block = play(blockSize, b == 0 ? firstMidi : juce::MidiBuffer {});
            for (int c = 0; c < 2; ++c)
                all.copyFrom(c, b * blockSize, block, c, 0, blockSize);
        }
        return all;
    }

    static void pumpMessages(int milliseconds)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil(milliseconds);
    }

    static bool allFinite(const juce::AudioBuffer<float>& buffer)
    {
        for (int c = 0; c < buffer.getNumChannels(); ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (! std::isfinite(buffer.getSample(c, i)))
                    return false;
        return true;
    }

    static double rms(const juce::AudioBuffer<float>& buffer, int channel, int start = 0, int length = -1)
    {
        if (length < 0)
            length = buffer.getNumSamples() - start;
        return buffer.getRMSLevel(channel, start, length);
    }

    ProcessorScratch scratch;
    const double sampleRate;
    std::unique_ptr<Morvex3AudioProcessor> processor;
    juce::AudioBuffer<float> output;
};
