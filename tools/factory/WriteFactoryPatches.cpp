// Writes the factory patch set into a folder, normally resources/factory/patches:
//     morvex_write_factory_patches <folder>
// Its output is committed; the tests check that the committed files equal what it writes.
#include "tools/factory/FactoryPatchWriter.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: morvex_write_factory_patches <folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    const auto error = FactoryPatchWriter().writeAll (folder);
    if (error.isNotEmpty())
    {
        std::cerr << error << "\n";
        return 1;
    }
    std::cout << "factory patches written to " << folder.getFullPathName() << "\n";
    return 0;
}
