// Renders a standard MIDI file through the whole instrument with a patch file into a WAV
// file and prints the real-time factor of the processing.
//
//     render_tool <midi file> <patch file> <output wav> [sample rate] [block size]

#include "processor/OfflineRenderer.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main(int argc, char* argv[])
{
    if (argc < 4 || argc > 6)
    {
        std::cerr << "usage: render_tool <midi file> <patch file> <output wav> [sample rate] [block size]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto fromArgument = [](const char* text) {
        return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(text));
    };

    OfflineRenderer::Settings settings;
    settings.midiFile = fromArgument(argv[1]);
    settings.patchFile = fromArgument(argv[2]);
    settings.outputFile = fromArgument(argv[3]);
    if (argc > 4)
        settings.sampleRate = juce::String(argv[4]).getDoubleValue();
    if (argc > 5)
        settings.blockSize = juce::String(argv[5]).getIntValue();

    const auto result = OfflineRenderer::render(settings);
    if (! result.succeeded())
    {
        std::cerr << "render_tool: " << result.error << "\n";
        return 1;
    }

    std::cout << "rendered " << result.renderedSeconds << " s at " << settings.sampleRate << " Hz in blocks of "
              << settings.blockSize << " in " << result.processingSeconds
              << " s: real-time factor " << result.realTimeFactor() << "\n";
    return 0;
}
