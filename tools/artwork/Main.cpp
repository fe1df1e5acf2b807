// morvex_artwork_tool: draws every image of the GUI and packs them, enciphered, into the
// resource archive.
//   morvex_artwork_tool --archive FILE [--folder DIR] [--review DIR]
// --folder also writes every file under its archive path; --review writes the review sheets.
#include "tools/artwork/ArtCollection.h"
#include "tools/artwork/ReviewSheets.h"

#include <iostream>

namespace
{
// An option that is absent, or is the last argument with nothing after it, gives an empty string,
// which main takes as "not given". With "--archive art.bin" the option is found at index 0, so the
// value is args[1].
juce::String optionValue (const juce::StringArray& args, const juce::String& option)
{
    const auto index = args.indexOf (option);
    return index >= 0 && index + 1 < args.size() ? args[index + 1] : juce::String();
}

// A relative path is resolved against the working directory; getChildFile returns an absolute path
// unchanged, so either form can be given.
juce::File absolute (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

double millisecondsSince (double start)
{
    return juce::Time::getMillisecondCounterHiRes() - start;
}
}

int main (int argc, char** argv)
{
    juce::StringArray args;
    // Starts at 1 because argv[0] is the program's name, not an option.
    for (int i = 1; i < argc; ++i)
        args.add (argv[i]);

    const auto archive = optionValue (args, "--archive");
    if (archive.isEmpty())
    {
        std::cerr << "usage: morvex_artwork_tool --archive FILE [--folder DIR] [--review DIR]\n";
        // Status 2 marks a wrong command line; the failures further down return 1.
        return 2;
    }

    try
    {
        const auto started = juce::Time::getMillisecondCounterHiRes();
        ArtCollection art;
        // Both calls add to the one collection that packInto, writeTo and the review sheets then
        // use, so they must run before any of these.
        drawControlArt (art);
        drawPanelArt (art);
        const auto drawing = millisecondsSince (started);

        const auto packed = juce::Time::getMillisecondCounterHiRes();
        const auto archiveFile = absolute (archive);
        if (const auto result = art.packInto (archiveFile); result.failed())
        {
            std::cerr << "morvex_artwork_tool: " << result.getErrorMessage() << "\n";
            return 1;
        }
        const auto packing = millisecondsSince (packed);

        // The emptiness test comes first, so nothing is written here unless the option was given.
        // The archive is already packed by now, so a failure returns 1 but does not undo it.
        if (const auto folder = optionValue (args, "--folder"); folder.isNotEmpty() && ! art.writeTo (absolute (folder)))
        {
            std::cerr << "morvex_artwork_tool: cannot write " << folder << "\n";
            return 1;
        }
        if (const auto review = optionValue (args, "--review"); review.isNotEmpty() && ! ReviewSheets (art).writeTo (absolute (review)))
        {
            std::cerr << "morvex_artwork_tool: cannot write review sheets to " << review << "\n";
            return 1;
        }
        std::cout << "morvex_artwork_tool: " << art.entries().size() << " files; drawn and encoded in "
                  << juce::roundToInt (drawing) << " ms, packed in " << juce::roundToInt (packing) << " ms; "
                  << archiveFile.getFullPathName() << " holds " << archiveFile.getSize() << " bytes\n";
        return 0;
    }
    catch (const std::exception& failure)
    {
        std::cerr << "morvex_artwork_tool: " << failure.what() << "\n";
        return 1;
    }
}
