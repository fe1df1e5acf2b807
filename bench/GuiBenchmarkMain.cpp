#include "gui/editor/Morvex3AudioProcessorEditor.h"
#include "gui/toolkit/DefaultLookAndFeel.h"
#include "processor/EditorFactory.h"

#include <benchmark/benchmark.h>

// The entry point of every GUI benchmark: this thread is the message thread, as the GUI's is in
// the program, with the project's look installed and the product editor behind createEditor.
int main(int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    installDefaultLookAndFeel();
    EditorFactory::registerMaker([](Morvex3AudioProcessor& p) -> juce::AudioProcessorEditor*
                                 { return new Morvex3AudioProcessorEditor(p); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
