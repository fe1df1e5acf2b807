/*
 * Screens settings text before XML parsing, in two stages: admitFile works on the file on disk,
 * admitValues on the device setup stored as a string inside it. Both decide through admitsText,
 * which applies one size and depth limit.
 */
#include "standalone/SettingsFileGate.h"

#include "patches/RegularFile.h"
#include "patches/XmlGate.h"

namespace juce
{
namespace
{
// A settings file holds a device setup and a state of a few tens of kilobytes.
constexpr int64 maxSettingsBytes = 16 * 1024 * 1024;
constexpr int maxSettingsDepth = 32;
} // namespace

bool SettingsFileGate::admitsText (const MemoryBlock& utf8)
{
    MemoryBlock terminated (utf8);
    // The copy gets one extra byte, while the size passed on stays that of the original text.
    terminated.append ("", 1);
    return XmlGate::admits (static_cast<const char*> (terminated.getData()), utf8.getSize(),
                            { (size_t) maxSettingsBytes, maxSettingsDepth });
}

void SettingsFileGate::admitFile (const File& settingsFile)
{
    if (! settingsFile.exists())
        return;

    const auto content = RegularFile::read (settingsFile, maxSettingsBytes);

    if (content && admitsText (*content))
        return;

    const auto aside = settingsFile.getSiblingFile (settingsFile.getFileName() + ".unreadable");
    // Clears an earlier file of that name, so only the latest refused one is kept.
    aside.deleteRecursively();

    settingsFile.moveFileTo (aside);
}

void SettingsFileGate::admitValues (PropertySet& settings)
{
    const auto setup = settings.getValue ("audioSetup").toStdString();

    if (! setup.empty() && ! admitsText (MemoryBlock (setup.data(), setup.size())))
        settings.removeValue ("audioSetup");
}
} // namespace juce
