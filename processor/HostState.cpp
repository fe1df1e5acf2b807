/*
 * Builds the host's state tree from the live objects, writes it as a binary block and reads such a
 * block back. Reading goes from the block header through the XML gate and the parser to the root
 * tag check, and only then becomes a tree whose parameter values are cleaned. Failure at any of
 * these steps gives an invalid tree, so callers need to test just the result.
 */
#include "processor/HostState.h"

#include "engine/parameters/MacroManager.h"
#include "engine/parameters/StateNodes.h"
#include "patches/KVJuce_UniversalPatchManager.h"
#include "patches/KV_ReadableTree.h"
#include "patches/XmlGate.h"

#include <cmath>

namespace
{
namespace Nodes = Constants::StateNodes;

bool hasTypeIgnoringCase(const juce::ValueTree& tree, const juce::Identifier& type)
{
    return tree.getType().toString().equalsIgnoreCase(type.toString());
}

// A hand-edited or damaged state must not put values outside 0..1, or no number
// at all, into the parameters.
void makeValuesSafe(juce::ValueTree parameterData)
{
    // Runs backwards because removing a child shifts those behind it, which a forward walk would
    // then skip.
    for (int i = parameterData.getNumChildren(); --i >= 0;)
    {
        auto entry = parameterData.getChild(i);
        // An entry without a value reads as 0 and is kept with that. A value of 1.7 is stored as
        // 1.0.
        const double value = entry[Nodes::ParameterValue];
        if (! std::isfinite(value))
            parameterData.removeChild(i, nullptr);
        else
            entry.setProperty(Nodes::ParameterValue, juce::jlimit(0.0, 1.0, value), nullptr);
    }
}
// The framework's reading of its XML-in-binary block, with the text passed through
// the XML gate before the parser sees it.
std::unique_ptr<juce::XmlElement> parseBlock(const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magic = 0x21324356;
    constexpr int headerSize = 8;
    // The size test comes first, so that the magic number and the length behind it can both be
    // read.
    if (sizeInBytes <= headerSize || juce::ByteOrder::littleEndianInt(data) != magic)
        return {};

    const auto length = (int) juce::ByteOrder::littleEndianInt(juce::addBytesToPointer(data, 4));
    if (length <= 0)
        return {};

    // The stored length may claim more than the block holds, so the smaller size counts: a
    // 100-byte block that claims 500 gives 92 bytes of text.
    const auto textSize = (size_t) std::min(sizeInBytes - headerSize, length);
    juce::MemoryBlock text(juce::addBytesToPointer(data, headerSize), textSize);
    text.append("", 1);
    const auto* utf8 = static_cast<const char*>(text.getData());
    if (! XmlGate::admits(utf8, textSize, { HostState::maxTextBytes, HostState::maxElementDepth }))
        return {};

    return juce::parseXML(juce::String::fromUTF8(utf8, (int) textSize));
}
} // namespace

juce::ValueTree HostState::capture(KVJuce_UniversalPatchManager& patchManager, MacroManager& macros,
                                   const juce::ValueTree& processorData)
{
    juce::ValueTree state(Nodes::EntireStateNode);
    // ValueTree handles share their data and a node has one parent, so a copy keeps later edits of
    // the live metadata out of the captured state.
    if (patchManager.currentPatchMetadata.isValid())
        state.appendChild(patchManager.currentPatchMetadata.createCopy(), nullptr);
    state.appendChild(patchManager.getNormalisedValueTreeState(), nullptr);
    state.appendChild(macros.getMappingTree(), nullptr);
    if (processorData.isValid())
        state.appendChild(processorData.createCopy(), nullptr);
    return state;
}

void HostState::write(const juce::ValueTree& state, juce::MemoryBlock& destination)
{
    // When no XML can be made, destination keeps its former content.
    if (const auto xml = KV_ReadableTree::copyOf(state).createXml())
        juce::AudioProcessor::copyXmlToBinary(*xml, destination);
}

juce::ValueTree HostState::read(const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 0)
        return {};

    const auto xml = parseBlock(data, sizeInBytes);
    if (xml == nullptr || ! xml->getTagName().equalsIgnoreCase(Nodes::EntireStateNode.toString()))
        return {};

    auto state = juce::ValueTree::fromXml(*xml);
    // The loop variable is a handle to the shared node, so edits made through it land in state.
    for (auto child : state)
        if (hasTypeIgnoringCase(child, Nodes::ParameterStateNode))
            makeValuesSafe(child);
    return state;
}

// The result is still a child of state; copy it before adding it to another tree.
juce::ValueTree HostState::findProcessorData(const juce::ValueTree& state)
{
    for (const auto& child : state)
        if (hasTypeIgnoringCase(child, Nodes::ProcessorStateNode))
            return child;
    return {};
}
