/*
 * Describes the nine commands to the command manager and carries them out. getAllCommands and
 * getCommandInfo work on the range of CommandIDs, and names and keys come from one table in which
 * an ID's place is its distance from the first ID. perform either writes a property to a tree,
 * leaving the reaction to the tree's listeners, or calls into the main section.
 */
#include "gui/editor/Morvex_GUI.h"

#include "engine/parameters/StateNodes.h"
#include "processor/PluginProcessor.h"

// The root component's keyboard commands: every one in "Edit", on the command key.

namespace
{
namespace Nodes = Constants::StateNodes;

struct Command
{
    const char* name;
    int key;
};

// The order must match CommandIDs, which starts at 1: setSkin1 is 7 and so reads the seventh
// entry, index 6.
const Command commands[] {
    { "Show Macro Coronas", 'm' },
    { "Open settings", ',' },
    { "Previous patch", juce::KeyPress::upKey },
    { "Next patch", juce::KeyPress::downKey },
    { "Show extended panel", 'x' },
    { "Show CC Map", 'c' },
    { "Set skin 1", '1' },
    { "Set skin 2", '2' },
    { "Set skin 3", '3' },
};
} // namespace

void Morvex_GUI::getAllCommands(juce::Array<juce::CommandID>& ids)
{
    for (int id = showMacroCoronas; id <= setSkin3; ++id)
        ids.add(id);
}

void Morvex_GUI::getCommandInfo(juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    // An ID outside the table leaves info untouched.
    if (id < showMacroCoronas || id > setSkin3)
        return;
    const auto& command = commands[id - showMacroCoronas];
    info.setInfo(command.name, command.name, "Edit", 0);
    info.addDefaultKeypress(command.key, juce::ModifierKeys::commandModifier);
}

bool Morvex_GUI::perform(const InvocationInfo& info)
{
    switch (info.commandID)
    {
        case showMacroCoronas:
            // 5 lies outside the numbers 1 to 4 that a single macro's display writes to this
            // property.
            mainSection.getMacroPanel().getMacroGUIState().setProperty(Nodes::MacroCoronas, 5, nullptr);
            break;
        case openSettings:
            mainSection.showSettingsDialog();
            break;
        case previousPatch:
            mainSection.getPatchBrowser().getPatchList().selectPrev(false);
            break;
        case nextPatch:
            mainSection.getPatchBrowser().getPatchList().selectNext(false);
            break;
        case showExtendedPanel:
            toggleSetting(Nodes::ExtendMode);
            break;
        case showCCMap:
        {
            auto& tree = processor.getMidiCCManager().mappingTree;
            tree.setProperty(Nodes::MidiLearn, ! static_cast<bool>(tree[Nodes::MidiLearn]), nullptr);
            break;
        }
        case setSkin1:
        case setSkin2:
        case setSkin3:
            // Stores 0 to 2: setSkin3 is 9, and 9 less 7 gives 2.
            userSettings->setProperty(Nodes::EditorSkin, info.commandID - setSkin1, nullptr);
            break;
        default:
            break;
    }
    // True also for an unknown ID, so the command is not offered to a further target.
    return true;
}
