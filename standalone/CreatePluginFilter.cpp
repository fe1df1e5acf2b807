#include "gui/editor/Morvex3AudioProcessorEditor.h"
#include "processor/EditorFactory.h"
#include "processor/PluginProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The framework's standalone host builds the processor through this factory; the application
// shows the product's editor.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    EditorFactory::registerMaker ([] (Morvex3AudioProcessor& processor) -> juce::AudioProcessorEditor*
                                  { return new Morvex3AudioProcessorEditor (processor); });
    return new Morvex3AudioProcessor();
}
