// morvex_artwork: draws every image of the GUI and writes them out.
//   morvex_artwork --folder DIR [--review DIR]
#include "tools/artwork/ArtCollection.h"
#include "tools/artwork/ReviewSheets.h"

#include <iostream>

namespace
{
juce::String optionValue (const juce::StringArray& args, const juce::String& option)
{
    const auto index = args.indexOf (option);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : juce::String();
}

juce::File absolute (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}
}

int main (int argc, char** argv)
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto folder = optionValue (args, "--folder");
    if (folder.isEmpty())
    {
        std::cerr << "usage: morvex_artwork --folder DIR [--review DIR]\n";
        return 2;
    }

    try
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        ArtCollection art;
        drawControlArt (art);
        const auto drawn = juce::Time::getMillisecondCounterHiRes();

        if (! art.writeTo (absolute (folder)))
        {
            std::cerr << "morvex_artwork: cannot write " << folder << "\n";
            return 1;
        }
        const auto review = optionValue (args, "--review");
        if (review.isNotEmpty() && ! ReviewSheets (art).writeTo (absolute (review)))
        {
            std::cerr << "morvex_artwork: cannot write review sheets to " << review << "\n";
            return 1;
        }
        std::cout << "morvex_artwork: " << art.entries().size() << " files, drawn in "
                  << juce::roundToInt (drawn - started) << " ms, written in "
                  << juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - drawn) << " ms\n";
        return 0;
    }
    catch (const std::exception& failure)
    {
        std::cerr << "morvex_artwork: " << failure.what() << "\n";
        return 1;
    }
}
