#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The options of the settings dialogue: one labelled choice box per user setting, each writing
// the index of the chosen item into the user settings at once. The boxes show what was stored
// when the dialogue opened and what the user chose since; only the two modifier choices react to
// outside changes, so that they never stay equal.
class KV_PluginSettingsComponent : public juce::Component,
                                   public juce::ValueTree::Listener
{
public:
    // One choice box with its label, bound to one user setting.
    struct DropdownOption
    {
        void init(KV_PluginSettingsComponent& owner, juce::StringArray items, juce::String labelText,
                  juce::Identifier setting);

        // Writes the box's chosen index into the user settings and remembers it.
        void storeChoice();

        const juce::Identifier& getSetting() const noexcept { return setting; }

        juce::ComboBox box;
        // The index this box last wrote or was set to.
        int lastIndex = 0;
        juce::Label label;

    private:
        KV_PluginSettingsComponent* owner = nullptr;
        juce::Identifier setting;
    };

    explicit KV_PluginSettingsComponent(std::shared_ptr<juce::ValueTree> userSettings);
    ~KV_PluginSettingsComponent() override;

    void resized() override;
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;

    // The option bound to a setting, or null.
    DropdownOption* optionFor(const juce::Identifier& setting);

private:
    void keepApart(DropdownOption& changed, const juce::Identifier& changedSetting, const juce::Identifier& otherSetting);

    std::shared_ptr<juce::ValueTree> userSettings;
    const int rowHeight = 24;
    DropdownOption skin, tailOff, macroModifier, steppedTuneModifier, bufferSize, fontScale, modWheel, timer;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KV_PluginSettingsComponent)
};
