/*
 * Saves a processor's state as a host would and restores it into another, then does the same with
 * blocks that are cut, damaged or made by hand. A good block must bring back parameter values,
 * macro mappings, patch name, tempo and locks. A bad one must change neither the values nor the
 * patch name. Most tests compare a snapshot from allValues() with one taken after
 * setStateInformation(). Locks refuse writes, so both the tests and the restoring code have to
 * write values first and lock afterwards.
 */
#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>

namespace
{
namespace Nodes = Constants::StateNodes;
namespace ids = Constants::PatchIdentifiers;

class HostState : public ::testing::Test
{
protected:
    static juce::MemoryBlock save(Morvex3AudioProcessor& processor)
    {
        juce::MemoryBlock block;
        processor.getStateInformation(block);
        return block;
    }

    // Keyed by ID, so two processors can be compared whatever the order of their parameters.
    // Values are in the 0 to 1 form, and parameters that are not ranged are left out.
    static std::map<juce::String, float> allValues(Morvex3AudioProcessor& processor)
    {
        std::map<juce::String, float> values;
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
                values[ranged->getParameterID()] = ranged->getValue();
        return values;
    }

    // Casts to a reference, so an ID that names another kind of parameter throws and fails the
    // test at once.
    static KV_MacroProcessorParameter& macro(Morvex3AudioProcessor& processor, const juce::String& id)
    {
        return dynamic_cast<KV_MacroProcessorParameter&>(*processor.getValueTreeState().getParameter(id));
    }

    // Moves every parameter away from its default, as a user's edits would.
    static void editEverything(Morvex3AudioProcessor& processor)
    {
        // A fixed seed gives the same edits on each run, so a failure can be repeated.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (auto* parameter : processor.getParameters())
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*>(parameter))
                ranged->setValueNotifyingHost(unit(random));
    }

    static juce::String patchName(Morvex3AudioProcessor& processor)
    {
        return processor.getPatchManager()->currentPatchMetadata[ids::Name].toString();
    }

    ProcessorScratch scratch;
};

TEST_F(HostState, SavedStateRestoresIntoAFreshProcessor)
{
    ProcessorRig::writeFactoryPatch("Stored Sound", {});
    Morvex3AudioProcessor source;
    source.getPatchManager()->loadPatch(
        juce::File(Paths::getPathToPresetsFolder()).getChildFile("Stored Sound.xml").getFullPathName());
    // Comes after the patch load, which would overwrite the edits, and before the reverb lock,
    // which would refuse those to the reverb. The patch name stays that of the loaded file.
    editEverything(source);
    // Appended straight to the macro's live mapping tree, so this also checks that saving reads
    // the mappings from there.
    auto mapping = juce::ValueTree(ids::Mapping, { { "id", ParameterIDs::VCFFreq }, { "amount", 0.25 } });
    macro(source, ParameterIDs::Macro2).getMappingTree().appendChild(mapping, nullptr);
    source.getProcessorData().setProperty(Nodes::GlobalTempo, 97.0, nullptr);
    source.getProcessorData().setProperty(Nodes::ReverbLock, true, nullptr);
    const auto block = save(source);

    Morvex3AudioProcessor restored;
    restored.setStateInformation(block.getData(), (int) block.getSize());

    auto expected = allValues(source);
    auto actual = allValues(restored);
    // Needed for the loop below: indexing the map with an ID it lacks would add it with the value
    // 0.
    ASSERT_EQ(expected.size(), actual.size());
    // These two are never taken from a stored sound.
    expected.erase(ParameterIDs::GlobalA440);
    expected.erase(ParameterIDs::PPCBendAmount);
    for (const auto& [id, value] : expected)
        EXPECT_NEAR(actual[id], value, 1e-6f) << id;

    EXPECT_NEAR(macro(restored, ParameterIDs::Macro2).getMappingAmount(ParameterIDs::VCFFreq), 0.25f, 1e-6f);
    EXPECT_EQ(patchName(restored), "Stored Sound");
    EXPECT_TRUE((bool) restored.getProcessorData()[Nodes::ReverbLock]);
    // The property alone does not prove that the lock works, so the parameter is asked too.
    EXPECT_TRUE(KV_ProcessorParameterBase::isLocked(restored.getValueTreeState().getParameter(ParameterIDs::ReverbMix)));
    EXPECT_DOUBLE_EQ((double) restored.getProcessorData()[Nodes::GlobalTempo], 97.0);

    // The stored tempo is checked in the time unit only after a block has run, which shows that
    // processing picks it up and keeps it.
    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    restored.prepareToPlay(48000.0, 64);
    restored.processBlock(buffer, midi);
    EXPECT_DOUBLE_EQ(restored.getTimeUnit().get_tempo(), 97.0);
}

TEST_F(HostState, SavingRewritesThePropertiesFile)
{
    Morvex3AudioProcessor processor;
    // Making a processor must not write the file, or the check after saving would prove nothing.
    ASSERT_FALSE(scratch.propertiesFile().exists());
    save(processor);
    EXPECT_TRUE(scratch.propertiesFile().existsAsFile());
}

TEST_F(HostState, LowerCaseRootRestoresAndAStateWithoutProcessorDataKeepsTempoAndLocks)
{
    Morvex3AudioProcessor source;
    source.getValueTreeState().getParameter(ParameterIDs::VCFFreq)->setValueNotifyingHost(0.125f);
    const auto saved = save(source);
    // Unpacks the saved block so that it can be altered: the processor data is taken out, the root
    // is renamed in lower case, and the result is packed again.
    auto state = juce::ValueTree::fromXml(*juce::AudioProcessor::getXmlFromBinary(saved.getData(), (int) saved.getSize()));
    state.removeChild(state.getChildWithName(Nodes::ProcessorStateNode), nullptr);
    auto xml = state.createXml();
    xml->setTagName("state");
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*xml, block);

    Morvex3AudioProcessor restored;
    // Set before restoring, to values that the state does not hold, so that a reset to defaults
    // would be seen.
    restored.getProcessorData().setProperty(Nodes::GlobalTempo, 80, nullptr);
    restored.getProcessorData().setProperty(Nodes::DelayLock, true, nullptr);
    restored.setStateInformation(block.getData(), (int) block.getSize());

    EXPECT_NEAR(restored.getValueTreeState().getParameter(ParameterIDs::VCFFreq)->getValue(), 0.125f, 1e-6f);
    EXPECT_EQ((int) restored.getProcessorData()[Nodes::GlobalTempo], 80);
    EXPECT_TRUE((bool) restored.getProcessorData()[Nodes::DelayLock]);
}

// The stored state holds both a value and the lock that protects it. If the lock were applied
// first, it would refuse the 0.75 and the parameter would keep its default.
TEST_F(HostState, RestoredLockComesAfterTheStoredValues)
{
    Morvex3AudioProcessor source;
    source.getValueTreeState().getParameter(ParameterIDs::DelayFeedback)->setValueNotifyingHost(0.75f);
    source.getProcessorData().setProperty(Nodes::DelayLock, true, nullptr);
    const auto block = save(source);

    Morvex3AudioProcessor restored;
    restored.setStateInformation(block.getData(), (int) block.getSize());
    auto* feedback = restored.getValueTreeState().getParameter(ParameterIDs::DelayFeedback);
    EXPECT_NEAR(feedback->getValue(), 0.75f, 1e-6f);
    EXPECT_TRUE(KV_ProcessorParameterBase::isLocked(feedback));
    EXPECT_TRUE(KV_ProcessorParameterBase::isLocked(
        restored.getValueTreeState().getParameter(ParameterIDs::DelayFeedback + "EnvAttack")));
}

// Blocks that do not hold a whole "STATE": each must leave the processor as it was.
TEST_F(HostState, DamagedBlocksChangeNothing)
{
    Morvex3AudioProcessor source;
    // The source is moved away from its defaults while the target keeps them, so even a partly
    // loaded block shows up as changed values.
    editEverything(source);
    const auto good = save(source);

    std::vector<juce::MemoryBlock> damaged;
    // Cuts inside the eight-byte header, right after it, one byte into the text, in the middle and
    // shortly before the end.
    for (const size_t size : { (size_t) 0, (size_t) 4, (size_t) 8, (size_t) 9, good.getSize() / 3,
                               good.getSize() / 2, good.getSize() - 40, good.getSize() - 12 })
        damaged.emplace_back(good.getData(), size);
    std::mt19937 random(3);
    for (const size_t size : { (size_t) 16, (size_t) 1000, good.getSize() })
    {
        juce::MemoryBlock noise(size);
        for (size_t i = 0; i < size; ++i)
            noise[i] = (char) (random() & 0xff);
        damaged.push_back(noise);
    }
    // The right header over random bytes.
    juce::MemoryBlock headed(good);
    // Starts at 8 to keep the marker and the length intact, so the block gets past a check of its
    // header and fails on its text.
    for (size_t i = 8; i < headed.getSize(); ++i)
        headed[i] = (char) (random() & 0xff);
    damaged.push_back(headed);
    // A length field larger than the data.
    juce::MemoryBlock overlong(good.getData(), good.getSize() / 2);
    // The length is stored little-endian, four bytes into the block. It now claims 2147483647
    // bytes, far more than the half block that follows.
    const uint32_t hugeLength = juce::ByteOrder::swapIfBigEndian((uint32_t) 0x7fffffff);
    std::memcpy(static_cast<char*>(overlong.getData()) + 4, &hugeLength, sizeof(hugeLength));
    damaged.push_back(overlong);

    Morvex3AudioProcessor target;
    const auto before = allValues(target);
    const auto nameBefore = patchName(target);
    // One target takes all the blocks, so a change made by any of them also fails the checks after
    // it. The values are compared exactly, since nothing should have been written.
    for (const auto& block : damaged)
    {
        target.setStateInformation(block.getData(), (int) block.getSize());
        EXPECT_EQ(allValues(target), before) << "block of " << block.getSize() << " bytes";
        EXPECT_EQ(patchName(target), nameBefore);
    }
    // No data at all, although the size claims 100 bytes.
    target.setStateInformation(nullptr, 100);
    EXPECT_EQ(allValues(target), before);
}

// Texts that once crashed, hung or read past the block: the gate turns each away.
TEST_F(HostState, TextsTheXmlGateRefusesChangeNothing)
{
    // Builds by hand the layout JUCE uses for XML in a block: a marker, the length of the text,
    // the text and a closing zero byte. The header is correct here, so only the text can be the
    // reason for refusal.
    const auto block = [](const std::string& text) {
        juce::MemoryOutputStream out;
        out.writeInt(0x21324356);
        out.writeInt((int) text.size());
        out.write(text.data(), text.size());
        out.writeByte(0);
        return out.getMemoryBlock();
    };
    // 200000 elements opened one inside the other and not closed, about 600000 characters, which
    // would take a recursive parser just as deep.
    std::string deep = "<STATE>";
    for (int i = 0; i < 200000; ++i)
        deep += "<a>";
    // In order: extreme nesting, malformed UTF-8 in an attribute, a text that ends inside both an
    // attribute and a character, a processing instruction among the content, and an entity name of
    // 600000 characters. substr(7) cuts off the leading "<STATE>", which is seven characters long.
    const std::string texts[] = {
        deep + "</STATE>",
        "<?xml version=\"1.0\"?><STATE><metadata name=\"\xf0\x28\x8c\xbc\xe2\x82\"/></STATE>",
        "<STATE a=\"\xe2\x82",
        "<STATE><?pi?>t</STATE>",
        "<STATE>&" + deep.substr(7) + ";</STATE>",
    };

    Morvex3AudioProcessor target;
    const auto before = allValues(target);
    const auto nameBefore = patchName(target);
    for (const auto& text : texts)
    {
        const auto data = block(text);
        target.setStateInformation(data.getData(), (int) data.getSize());
        // Only the first 40 characters are shown, to keep a failure readable.
        EXPECT_EQ(allValues(target), before) << text.substr(0, 40);
        EXPECT_EQ(patchName(target), nameBefore);
    }
}

TEST_F(HostState, ValuesOutsideTheNormalisedRangeOrNoNumberAtAllAreMadeSafe)
{
    // Built by hand, as a processor would not save such values. 7.5 is expected to become 1 and -3
    // to become 0, while a value that is no number leaves the parameter as it was.
    juce::ValueTree state(Nodes::EntireStateNode);
    juce::ValueTree data(Nodes::ParameterStateNode);
    data.appendChild(juce::ValueTree(ids::Param, { { "id", ParameterIDs::VCFFreq }, { "value", 7.5 } }), nullptr);
    data.appendChild(
        juce::ValueTree(ids::Param, { { "id", ParameterIDs::OutputAmp }, { "value", std::nan("") } }), nullptr);
    data.appendChild(juce::ValueTree(ids::Param, { { "id", ParameterIDs::DelayAmount }, { "value", -3.0 } }),
                     nullptr);
    state.appendChild(data, nullptr);
    juce::ValueTree processorData(Nodes::ProcessorStateNode);
    processorData.setProperty(Nodes::GlobalTempo, -40.0, nullptr);
    state.appendChild(processorData, nullptr);
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary(*state.createXml(), block);

    Morvex3AudioProcessor processor;
    // Read before restoring, as this is the value that has to survive.
    const float outputBefore = processor.getValueTreeState().getParameter(ParameterIDs::OutputAmp)->getValue();
    processor.setStateInformation(block.getData(), (int) block.getSize());
    EXPECT_FLOAT_EQ(processor.getValueTreeState().getParameter(ParameterIDs::VCFFreq)->getValue(), 1.0f);
    EXPECT_FLOAT_EQ(processor.getValueTreeState().getParameter(ParameterIDs::DelayAmount)->getValue(), 0.0f);
    EXPECT_FLOAT_EQ(processor.getValueTreeState().getParameter(ParameterIDs::OutputAmp)->getValue(), outputBefore);

    juce::AudioBuffer<float> buffer(2, 64);
    juce::MidiBuffer midi;
    processor.prepareToPlay(48000.0, 64);
    processor.processBlock(buffer, midi);
    // The stored tempo of -40 must not reach the time unit, which is expected to run at 120.
    EXPECT_DOUBLE_EQ(processor.getTimeUnit().get_tempo(), 120.0);
}
} // namespace
