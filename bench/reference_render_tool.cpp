// Renders the reference performance of every factory patch at every reference rate and
// block size into a folder, one 32-bit float WAV file per case. The null test compares the
// present engine with renders made by this program from an earlier engine; see
// scripts/make-reference-renders.sh.
//
//     reference_render_tool <patch folder> <output folder>

#include "tests/support/ReferenceRenders.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 3)
    {
        std::cerr << "usage: reference_render_tool <patch folder> <output folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto fromArgument = [] (const char* text)
    { return juce::File::getCurrentWorkingDirectory().getChildFile (juce::String::fromUTF8 (text)); };
    const auto patches = fromArgument (argv[1]);
    const auto output = fromArgument (argv[2]);
    const auto cases = ReferenceRenders::casesFor (patches);
    if (cases.empty() || ! output.createDirectory())
    {
        std::cerr << "reference_render_tool: no patches in " << patches.getFullPathName() << " or cannot create "
                  << output.getFullPathName() << "\n";
        return 1;
    }

    for (const auto& c : cases)
    {
        const auto audio = ReferenceRenders::render (c);
        const auto file = output.getChildFile (c.fileName());
        if (audio.getNumSamples() == 0 || ! ReferenceRenders::write (file, audio, c.sampleRate))
        {
            std::cerr << "reference_render_tool: cannot render " << c.fileName() << "\n";
            return 1;
        }
        std::cout << file.getFullPathName() << "\n";
    }
    return 0;
}
