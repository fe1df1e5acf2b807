/*
 * Plays a user at the settings dialogue by feeding mouse, wheel and key events to the stage's
 * windows, running the message loop after each so that its effects are there when the call
 * returns. The box lookups go through dialogue(), which asks the main section for its window
 * afresh, so they follow a reopened dialogue but need an open one. choose() builds on
 * scrollIntoView() and click(), and reports trouble through fatal assertions that end only
 * choose() itself, whereas openByCog() throws.
 */
#include "tests/standalone/SettingsDialogueRig.h"

#include "gui/toolkit/DefaultLookAndFeel.h"
#include "tests/gui/harness/OpenMenus.h"
#include "tests/gui/harness/Pump.h"

#include <gtest/gtest.h>

namespace
{
std::unique_ptr<juce::AudioIODeviceType> nullType (NullDeviceScript script)
{
    // This runs while the arguments for stage are evaluated, so the look and feel is installed
    // before the stage builds its windows.
    installDefaultLookAndFeel();
    return std::make_unique<NullAudioDeviceType> (std::move (script));
}
} // namespace

SettingsDialogueRig::SettingsDialogueRig (NullDeviceScript script)
    : stage (juce::File (MORVEX_BUILT_ARCHIVE), nullType (std::move (script)))
{
    Pump::forMilliseconds (20);
}

SettingsDialogueRig::~SettingsDialogueRig()
{
    // Members are destroyed after this body, so menus and alerts are closed, and the loop pumped,
    // while the stage they belong to still exists.
    juce::PopupMenu::dismissAllActiveMenus();
    for (auto* alert : DevicePanelRig::alertWindows())
        alert->exitModalState (0);
    Pump::forMilliseconds (20);
}

KV_PluginSettingsDialogue& SettingsDialogueRig::openByCog()
{
    auto& cog = mainSection().getSettingsButton();
    click (cog);
    auto* opened = dialogue();
    if (opened == nullptr)
        throw std::runtime_error ("the cog opened no settings dialogue");
    return *opened;
}

KV_PluginSettingsDialogue* SettingsDialogueRig::dialogue()
{
    auto* window = mainSection().getSettingsWindow();
    // Null both when no window is open and when its content is of another type.
    return window != nullptr ? dynamic_cast<KV_PluginSettingsDialogue*> (window->getContentComponent()) : nullptr;
}

juce::ComboBox& SettingsDialogueRig::box (const juce::Identifier& setting)
{
    return dialogue()->getSettingsWindow().getOptions().optionFor (setting)->box;
}

juce::ComboBox& SettingsDialogueRig::activeMidiChannelBox()
{
    return *dialogue()->getSettingsWindow().getAudioMidiWindow()->selector.activeMidiChannelBox;
}

juce::ComboBox* SettingsDialogueRig::deviceBoxLabelled (const juce::String& text)
{
    // The label must match exactly, colon included, as in "Output:"; a label attached to something
    // other than a combo box also gives null.
    for (auto* label : DevicePanelRig::all<juce::Label> (dialogue()->getSettingsWindow().getAudioMidiWindow()->selector))
        if (label->getText() == text)
            return dynamic_cast<juce::ComboBox*> (label->getAttachedComponent());
    return nullptr;
}

void SettingsDialogueRig::click (juce::Component& target)
{
    mouse.click (target, target.getLocalBounds().toFloat().getCentre());
    Pump::forMilliseconds (20);
}

void SettingsDialogueRig::pressKey (const juce::KeyPress& key, juce::Component& inWindowOf)
{
    // The modifiers are held only around the key press; the empty set afterwards keeps them from
    // leaking into later clicks.
    keys.change (key.getModifiers());
    inWindowOf.getTopLevelComponent()->getPeer()->handleKeyPress (key);
    keys.change ({});
    Pump::forMilliseconds (20);
}

void SettingsDialogueRig::scrollIntoView (juce::Component& target)
{
    auto* viewport = target.findParentComponentOfClass<juce::Viewport>();
    if (viewport == nullptr)
        return;
    auto* window = viewport->getTopLevelComponent();
    const auto over = window->getLocalPoint (viewport, viewport->getLocalBounds().getCentre()).toFloat();
    const auto shown = [&]
    {
        // Measured in the viewport's coordinates, so the answer changes as the content scrolls
        // under it.
        const auto area = viewport->getLocalArea (&target, target.getLocalBounds());
        return viewport->getLocalBounds().contains (area);
    };
    // The step limit ends the loop for a target that can never fit, such as one taller than the
    // viewport.
    for (int step = 0; step < 100 && ! shown(); ++step)
    {
        // A target hidden below has a positive top edge: at y 700 in a viewport 542 high the wheel
        // turns by -0.1, at y -40 by +0.1.
        const auto below = viewport->getLocalArea (&target, target.getLocalBounds()).getY() > 0;
        const juce::MouseWheelDetails wheel { 0.0f, below ? -0.1f : 0.1f, false, false, false };
        // Event times must keep rising although a step pumps only about 5 ms: with the clock at
        // 1000 and real time at 1005, the next event is stamped 1020.
        wheelClock = juce::jmax (wheelClock + 20, juce::Time::currentTimeMillis());
        window->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, over, wheelClock, wheel);
        Pump::forMilliseconds (5);
    }
}

void SettingsDialogueRig::choose (juce::ComboBox& target, const juce::String& itemText)
{
    int index = -1;
    for (int i = 0; i < target.getNumItems() && index < 0; ++i)
        if (target.getItemText (i) == itemText)
            index = i;
    ASSERT_GE (index, 0) << "no item " << itemText;

    auto* dialogueWindow = target.getTopLevelComponent();
    const auto menus = [&]
    {
        std::vector<juce::Component*> found;
        // The dialogue is itself a window besides the main one, so it is left out; what remains is
        // taken to be menus.
        for (auto* c : OpenMenus::windowsBesides (stage.getWindow()))
            if (c != dialogueWindow)
                found.push_back (c);
        return found;
    };
    scrollIntoView (target);
    // A menu closes itself when no window of the process has the keyboard focus, which follows the
    // real pointer: it rests on the main window's title, where no dialogue or menu ever lies.
    x11.warpPointer (10, 10);
    Pump::forMilliseconds (20);
    click (target);
    ASSERT_TRUE (Pump::until ([&] { return ! menus().empty(); }, 1000)) << "the box opened no menu";
    auto* menu = menus().front();
    ASSERT_LT (index, menu->getNumChildComponents());
    // The box's item index serves as the menu's child index. The menu may delete its items while
    // the loop runs, hence the safe pointer and the checks after each pump.
    juce::Component::SafePointer<juce::Component> item (menu->getChildComponent (index));
    // The menu polls the mouse and ignores a release just after it opened.
    const auto centre = item->getLocalBounds().getCentre().toFloat();
    mouse.moveTo (*item, centre);
    Pump::forMilliseconds (300);
    ASSERT_NE (item.getComponent(), nullptr) << "the menu closed under the pointer";
    mouse.press (*item, centre);
    Pump::forMilliseconds (100);
    ASSERT_NE (item.getComponent(), nullptr) << "the menu closed on the press";
    mouse.release (*item, centre);
    ASSERT_TRUE (Pump::until ([&] { return menus().empty(); })) << "the menu stayed open";
    Pump::forMilliseconds (30);
}
