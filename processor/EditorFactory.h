#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class Morvex3AudioProcessor;

// How the processor makes the product's editor without depending on GUI code: the program that
// links the GUI registers a maker before it builds a processor; with none registered (the
// processor tests, offline tools) the processor gives the framework's generic editor.
namespace EditorFactory
{
using Maker = juce::AudioProcessorEditor* (*) (Morvex3AudioProcessor&);

// Message thread, before any editor is asked for. A null maker restores the generic editor.
void registerMaker (Maker maker) noexcept;
Maker getMaker() noexcept;
} // namespace EditorFactory
