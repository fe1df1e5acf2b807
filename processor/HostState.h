#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class KVJuce_UniversalPatchManager;
class MacroManager;

// The host's opaque state block: a "STATE" tree holding the current patch's
// "metadata", the normalised "parameter_data", the "macro_data" and the
// "processor_data", stored in the framework's XML-in-binary form.
namespace HostState
{
// A state is a few tens of kilobytes of shallow XML; beyond these it is not one.
constexpr size_t maxTextBytes = 16 * 1024 * 1024;
constexpr int maxElementDepth = 32;

// Message thread: the state of the sound as it is now.
juce::ValueTree capture(KVJuce_UniversalPatchManager& patchManager, MacroManager& macros,
                        const juce::ValueTree& processorData);

void write(const juce::ValueTree& state, juce::MemoryBlock& destination);

// The "STATE" tree (root tag compared ignoring case) in a block, with every parameter
// value made finite and normalised; invalid for a block that holds anything else or
// XML the gate refuses.
juce::ValueTree read(const void* data, int sizeInBytes);

// The state's first "processor_data" child, its type compared ignoring case; invalid when none.
juce::ValueTree findProcessorData(const juce::ValueTree& state);
} // namespace HostState
