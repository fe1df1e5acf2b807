/*
 * Builds a device selector over scripted audio devices and drives it as a user would. Tests look
 * controls up by label or button text, then choose items or click, and the message loop is pumped
 * after each action so that asynchronous changes land before the test looks. Mouse events enter
 * through the window's peer with timestamps from the rig's own clock. Everything runs on the
 * message thread.
 */
#include "tests/standalone/devices/DevicePanelRig.h"

#include "tools/snapshot/DisplayErrors.h"

DevicePanelRig::DevicePanelRig (std::vector<NullDeviceScript> scripts, SelectorOptions options)
{
    tolerateDisplayErrors();
    for (auto& script : scripts)
    {
        auto type = std::make_unique<NullAudioDeviceType> (std::move (script));
        // The manager takes ownership in the next line; the rig keeps a plain pointer so that
        // type() can still reach the device type.
        types.push_back (type.get());
        manager.addAudioDeviceType (std::move (type));
    }
    // Runs after the scripted types are added, because a manager without types would create the
    // platform's own.
    manager.initialise (options.inputsNeeded, 2, nullptr, false);

    window.setBounds (20, 20, 600, 900);
    window.setOpaque (true);
    // Gives the window the peer that send() needs.
    window.addToDesktop (0);
    window.setVisible (true);

    selector = std::make_unique<KV_AudioDeviceSelectorComponent> (
        manager, options.minInputs, options.maxInputs, options.minOutputs, options.maxOutputs, options.midiInputs,
        options.midiOutput, options.stereoPairs, options.hideAdvanced);
    window.addAndMakeVisible (*selector);
    selector->setBounds (0, 0, 600, 700);
}

DevicePanelRig::~DevicePanelRig()
{
    // Ending the modal state takes effect through the message loop, so the pump below must follow
    // while the rig is still whole. The selector then goes before the device it shows is closed.
    for (auto* alert : alertWindows())
        alert->exitModalState (0);
    pump (20);
    window.removeAllChildren();
    selector.reset();
    window.removeFromDesktop();
    manager.closeAudioDevice();
}

NullAudioDeviceType& DevicePanelRig::type (int index) const
{
    // at() throws for an index out of range, a negative one included, since the cast makes it
    // huge.
    return *types.at ((size_t) index);
}

AudioDeviceSettingsPanel* DevicePanelRig::panel() const
{
    const auto panels = all<AudioDeviceSettingsPanel> (*selector);
    return panels.empty() ? nullptr : panels.front();
}

juce::Label* DevicePanelRig::labelOf (const juce::Component& control) const
{
    for (auto* label : all<juce::Label> (*selector))
        if (label->getAttachedComponent() == &control)
            return label;
    return nullptr;
}

juce::Component* DevicePanelRig::controlLabelled (const juce::String& text) const
{
    // Labels attached to no control are passed over, so plain text with the same wording does not
    // hide the match.
    for (auto* label : all<juce::Label> (*selector))
        if (label->getText() == text && label->getAttachedComponent() != nullptr)
            return label->getAttachedComponent();
    return nullptr;
}

juce::ComboBox* DevicePanelRig::boxLabelled (const juce::String& text) const
{
    // Null both when no label matches and when the labelled control is not a combo box.
    return dynamic_cast<juce::ComboBox*> (controlLabelled (text));
}

juce::TextButton* DevicePanelRig::button (const juce::String& text) const
{
    for (auto* candidate : all<juce::TextButton> (*selector))
        if (candidate->getButtonText() == text)
            return candidate;
    return nullptr;
}

void DevicePanelRig::choose (juce::ComboBox& box, const juce::String& itemText)
{
    // Selection works by item id, not by position, so the index is translated. Without a match
    // nothing is chosen or pumped.
    for (int i = 0; i < box.getNumItems(); ++i)
        if (box.getItemText (i) == itemText)
            return chooseId (box, box.getItemId (i));
}

void DevicePanelRig::chooseId (juce::ComboBox& box, int itemId)
{
    // The change is posted as a message; the pump delivers it before the caller goes on.
    box.setSelectedId (itemId, juce::sendNotificationAsync);
    pump (50);
}

juce::StringArray DevicePanelRig::itemTexts (juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i));
    return texts;
}

void DevicePanelRig::send (juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons)
{
    auto* top = target.getTopLevelComponent();
    auto* peer = top->getPeer();
    jassert (peer != nullptr);
    // Time moves on at least 10 ms per event, even when the real clock has not: from 5000 with the
    // real time at 4990, the event gets 5010.
    clock = juce::jmax (clock + 10, juce::Time::currentTimeMillis());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, top->getLocalPoint (&target, at).toFloat(),
                            buttons, juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            clock);
}

void DevicePanelRig::click (juce::Component& target, juce::Point<int> at)
{
    send (target, at, juce::ModifierKeys::leftButtonModifier);
    send (target, at, {});
    clock += 1000; // the next click is not part of a double-click
    pump (20);
}

void DevicePanelRig::doubleClick (juce::Component& target, juce::Point<int> at)
{
    // The second press can follow the first by as little as 20 ms of event time, near enough to
    // count as a double-click.
    for (int i = 0; i < 2; ++i)
    {
        send (target, at, juce::ModifierKeys::leftButtonModifier);
        send (target, at, {});
    }
    clock += 1000;
    pump (20);
}

void DevicePanelRig::pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool DevicePanelRig::pumpUntil (const std::function<bool()>& condition, int timeoutMilliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;
    // The condition is tested before the time limit, so one that already holds succeeds without
    // pumping, even with a timeout of 0.
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() >= end)
            return false;
        pump (5);
    }
    return true;
}

std::vector<juce::AlertWindow*> DevicePanelRig::alertWindows()
{
    std::vector<juce::AlertWindow*> found;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i)))
            found.push_back (alert);
    return found;
}
