#include "gui/editor/KV_PluginSettingsComponent.h"

#include "engine/parameters/StateNodes.h"

namespace
{
namespace Nodes = Constants::StateNodes;

const juce::StringArray modifierNames { "Cmd/Ctrl", "Right-click", "Alt" };

juce::StringArray timerSeconds()
{
    juce::StringArray seconds;
    for (int s = 2; s <= 15; ++s)
        seconds.add(juce::String(s));
    return seconds;
}
} // namespace

void KV_PluginSettingsComponent::DropdownOption::init(KV_PluginSettingsComponent& settingsOwner, juce::StringArray items,
                                                      juce::String labelText, juce::Identifier settingId)
{
    owner = &settingsOwner;
    setting = settingId;
    owner->addAndMakeVisible(box);
    box.addItemList(items, 1);
    box.setJustificationType(juce::Justification::centredLeft);

    label.setText(labelText + ": ", juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centredRight);
    label.attachToComponent(&box, true);

    lastIndex = static_cast<int>((*owner->userSettings)[setting]);
    box.setSelectedItemIndex(lastIndex, juce::dontSendNotification);
    box.onChange = [this] { storeChoice(); };
}

void KV_PluginSettingsComponent::DropdownOption::storeChoice()
{
    const auto index = box.getSelectedItemIndex();
    if (index < 0)
        return;
    owner->userSettings->setProperty(setting, index, nullptr);
    // A choice undone while it was written (the two modifiers' rule) leaves the box on the previous one.
    lastIndex = box.getSelectedItemIndex();
}

KV_PluginSettingsComponent::KV_PluginSettingsComponent(std::shared_ptr<juce::ValueTree> settings)
    : userSettings(std::move(settings))
{
    skin.init(*this, { "MKI", "MKII", "MKIII" }, "Skin", Nodes::EditorSkin);
    tailOff.init(*this, { "Off", "On" }, "Allow tail-off on host transport stop", Nodes::TailOffOnTransportStop);
    bufferSize.init(*this, { "8 (Better quality)", "16", "32", "64 (Better performance)" }, "Maximum internal buffer size",
                    Nodes::SubBlockProcessingSize);
    fontScale.init(*this, { "100%", "110%", "120%", "130%", "140%", "150%" }, "Patch browser font scale", Nodes::UPBFontSize);
    modWheel.init(*this, { "Low", "Medium", "High" }, "Mod wheel PPC sensitivity", Nodes::ModWheelSensitivity);
    timer.init(*this, timerSeconds(), "Parameter display timer (seconds)", Nodes::ParameterDisplayTimerLength);
    macroModifier.init(*this, modifierNames, "Macro amount adjustment modifier", Nodes::MacroAmountModifier);
    steppedTuneModifier.init(*this, modifierNames, "Stepped VCO tune adjustment modifier", Nodes::SteppedVCOTuneModifier);
    userSettings->addListener(this);
}

KV_PluginSettingsComponent::~KV_PluginSettingsComponent()
{
    userSettings->removeListener(this);
}

KV_PluginSettingsComponent::DropdownOption* KV_PluginSettingsComponent::optionFor(const juce::Identifier& setting)
{
    for (auto* option : { &skin, &tailOff, &macroModifier, &steppedTuneModifier, &bufferSize, &fontScale, &modWheel, &timer })
        if (option->getSetting() == setting)
            return option;
    return nullptr;
}

void KV_PluginSettingsComponent::resized()
{
    // The boxes are every second child; each box's label is the child after it.
    const auto x = juce::roundToInt(0.5 * getWidth());
    const auto width = juce::roundToInt(0.45 * getWidth());
    int y = 0;
    for (int i = 0; i < getNumChildComponents(); i += 2)
    {
        const auto height = juce::jmin(rowHeight, juce::jmax(0, getHeight() - y));
        getChildComponent(i)->setBounds(x, y, width, height);
        y += height + juce::jmin(12, juce::jmax(0, getHeight() - y - height));
    }
}

void KV_PluginSettingsComponent::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != *userSettings)
        return;
    if (property == Nodes::MacroAmountModifier)
        keepApart(macroModifier, Nodes::MacroAmountModifier, Nodes::SteppedVCOTuneModifier);
    else if (property == Nodes::SteppedVCOTuneModifier)
        keepApart(steppedTuneModifier, Nodes::SteppedVCOTuneModifier, Nodes::MacroAmountModifier);
}

void KV_PluginSettingsComponent::keepApart(DropdownOption& changed, const juce::Identifier& changedSetting,
                                           const juce::Identifier& otherSetting)
{
    // Compared with the other stored value, not the other box: the boxes do not follow changes
    // made elsewhere, so only the stored values tell whether the two modifiers now agree.
    const auto value = static_cast<int>((*userSettings)[changedSetting]);
    if (value != static_cast<int>((*userSettings)[otherSetting]))
    {
        changed.lastIndex = value;
        return;
    }
    if (changed.lastIndex == value)
        return; // nothing else to go back to
    changed.box.setSelectedItemIndex(changed.lastIndex, juce::dontSendNotification);
    // Written back once the present change has reached every listener; the box may already show
    // the previous choice (a change made elsewhere), so its own change notice cannot be relied on.
    juce::MessageManager::callAsync([self = juce::Component::SafePointer<KV_PluginSettingsComponent>(this), option = &changed]
                                    {
                                        if (self != nullptr)
                                            option->storeChoice();
                                    });
}
