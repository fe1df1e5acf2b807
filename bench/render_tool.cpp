// Renders a standard MIDI file through the whole instrument with a patch file into a WAV
// file and prints the real-time factor of the processing. A MIDI file lasting more than an
// hour is refused unless --max-seconds raises the limit.
//
//     render_tool [--max-seconds N] <midi file> <patch file> <output wav> [sample rate] [block size]

#include "processor/OfflineRenderer.h"

#include <juce_events/juce_events.h>

#include <iostream>

int main(int argc, char* argv[])
{
    juce::StringArray arguments;
    for (int i = 1; i < argc; ++i)
        arguments.add(juce::String::fromUTF8(argv[i]));

    OfflineRenderer::Settings settings;
    if (const auto flag = arguments.indexOf("--max-seconds"); flag >= 0)
    {
        const auto limit = arguments[flag + 1];
        settings.maxMidiSeconds = limit.containsOnly("0123456789.") && limit.isNotEmpty() ? limit.getDoubleValue() : -1.0;
        arguments.removeRange(flag, 2);
    }

    if (arguments.size() < 3 || arguments.size() > 5)
    {
        std::cerr << "usage: render_tool [--max-seconds N] <midi file> <patch file> <output wav> [sample rate] "
                     "[block size]\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto fromArgument = [](const juce::String& text) {
        return juce::File::getCurrentWorkingDirectory().getChildFile(text);
    };

    settings.midiFile = fromArgument(arguments[0]);
    settings.patchFile = fromArgument(arguments[1]);
    settings.outputFile = fromArgument(arguments[2]);
    if (arguments.size() > 3)
        settings.sampleRate = arguments[3].getDoubleValue();
    if (arguments.size() > 4)
        settings.blockSize = arguments[4].getIntValue();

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
