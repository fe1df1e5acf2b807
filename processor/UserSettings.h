#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

// The "user" settings node the processor owns and the editor shares. Whatever a
// properties file held, the node always has all 14 keys, and the settings that size
// buffers or pick entries of fixed lists stay within their ranges, on reading and on
// every later change.
class UserSettings : private juce::ValueTree::Listener
{
public:
    // A deep copy of a stored "user" node, or the defaults when the node is invalid;
    // keys the stored node lacks take their defaults.
    explicit UserSettings(const juce::ValueTree& storedNode);
    ~UserSettings() override;

    // A new "user" tree holding the 14 defaults in their fixed order.
    static std::shared_ptr<juce::ValueTree> generateDefaultUserSettings();

    // The live node; the editor keeps a second reference to it.
    const std::shared_ptr<juce::ValueTree>& getTree() const noexcept { return settings; }

    // Tells every listener that each property changed, in stored order, without changing
    // any value; how the stored values take effect at start-up.
    void announceAll();

private:
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void fillMissingKeys();
    void sanitise(const juce::Identifier& key);

    std::shared_ptr<juce::ValueTree> settings;

    JUCE_DECLARE_NON_COPYABLE(UserSettings)
};
