/*
 * Redirects the data roots and the image cache into a new temporary folder for the object's
 * lifetime, then takes both overrides down before deleting it.
 */
#include "tools/snapshot/ScratchDataFolders.h"

namespace
{
juce::File makeScratchFolder(const juce::String& prefix)
{
    // The random 64-bit suffix keeps stages with the same prefix in separate folders.
    auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                      .getChildFile(prefix + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
    folder.createDirectory();
    return folder;
}
} // namespace

ScratchDataFolders::ScratchDataFolders(const juce::String& prefix, const juce::File& archive)
    : folder(makeScratchFolder(prefix)),
      roots(std::make_unique<Paths::ScopedRoots>(Paths::Roots { folder.getChildFile("user"), folder.getChildFile("machine") })),
      images(std::make_unique<Paths::ScopedImages>(archive, folder.getChildFile("image-cache")))
{
}

ScratchDataFolders::~ScratchDataFolders()
{
    images = nullptr;
    roots = nullptr;
    folder.deleteRecursively();
}
