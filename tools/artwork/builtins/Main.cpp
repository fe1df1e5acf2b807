// Writes the GUI's built-in images as PNG files into the folder given, for the build to embed.

#include "tools/artwork/PanelArtBuiltins.h"

#include <iostream>

int main(int argc, char** argv)
{
    // Exit code 2 means wrong usage, 1 a folder or file that could not be written.
    if (argc != 2)
    {
        std::cerr << "usage: morvex_builtin_images <folder>\n";
        return 2;
    }
    // A relative argument is taken from the working directory; an absolute one is used as it is.
    const juce::File folder(juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]));
    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }
    for (const auto& builtin : drawBuiltinImages())
    {
        const auto file = folder.getChildFile(builtin.fileName);
        // Encoding into memory first means a failed encoding never touches an existing file.
        juce::MemoryOutputStream png;
        juce::PNGImageFormat format;
        if (! format.writeImageToStream(builtin.image, png) || ! file.replaceWithData(png.getData(), png.getDataSize()))
        {
            std::cerr << "cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }
    return 0;
}
