#include "processor/UserSettings.h"

#include "engine/parameters/StateNodes.h"

#include <array>

namespace
{
namespace Nodes = Constants::StateNodes;

const juce::Identifier widthKey { "width" };
const juce::Identifier heightKey { "height" };

constexpr int defaultWidth = 1185;
constexpr int defaultHeight = 751;

struct Default
{
    const juce::Identifier& key;
    juce::var value;
};

// The keys in their stored order.
const std::array<Default, 14>& defaults()
{
    static const std::array<Default, 14> table { {
        { widthKey, defaultWidth },
        { heightKey, defaultHeight },
        { Nodes::ExtendMode, false },
        { Nodes::PatchBrowserIsOpen, false },
        { Nodes::EditorSkin, 2 },
        { Nodes::TailOffOnTransportStop, true },
        { Nodes::SubBlockProcessingSize, 2 },
        { Nodes::DistortionOversamplingFactor, 0 },
        { Nodes::ActiveMIDIChannel, 0 },
        { Nodes::UPBFontSize, 0 },
        { Nodes::ModWheelSensitivity, 0 },
        { Nodes::ParameterDisplayTimerLength, 2 },
        { Nodes::MacroAmountModifier, 1 },
        { Nodes::SteppedVCOTuneModifier, 0 },
    } };
    return table;
}

struct Bounds
{
    const juce::Identifier& key;
    int minimum;
    int maximum;
};

// The sub-block size and the oversampling factor size engine buffers, the channel, the skin,
// the browser font size and the read-out delay index fixed lists. The window may be as small
// as the editor's smallest view (422 wide extended, 268 high collapsed) and up to four times
// the default size; the editor fits a stored size to its view's ratio itself.
const std::array<Bounds, 8>& bounds()
{
    static const std::array<Bounds, 8> table { {
        { Nodes::SubBlockProcessingSize, 0, 3 },
        { Nodes::DistortionOversamplingFactor, 0, 2 },
        { Nodes::ActiveMIDIChannel, 0, 16 },
        { Nodes::EditorSkin, 0, 2 },
        { Nodes::UPBFontSize, 0, 5 },
        { Nodes::ParameterDisplayTimerLength, 0, 13 },
        { widthKey, 422, defaultWidth * 4 },
        { heightKey, 268, defaultHeight * 4 },
    } };
    return table;
}

const juce::var* defaultOf(const juce::Identifier& key)
{
    for (const auto& entry : defaults())
        if (entry.key == key)
            return &entry.value;
    return nullptr;
}
} // namespace

UserSettings::UserSettings(const juce::ValueTree& storedNode)
    : settings(storedNode.isValid() && storedNode.hasType(Nodes::UserStateNode)
                   ? std::make_shared<juce::ValueTree>(storedNode.createCopy())
                   : generateDefaultUserSettings())
{
    fillMissingKeys();
    for (const auto& bound : bounds())
        sanitise(bound.key);
    settings->addListener(this);
}

UserSettings::~UserSettings()
{
    settings->removeListener(this);
}

std::shared_ptr<juce::ValueTree> UserSettings::generateDefaultUserSettings()
{
    juce::ValueTree tree(Nodes::UserStateNode);
    for (const auto& entry : defaults())
        tree.setProperty(entry.key, entry.value, nullptr);
    return std::make_shared<juce::ValueTree>(tree.createCopy());
}

void UserSettings::announceAll()
{
    for (int i = 0; i < settings->getNumProperties(); ++i)
        settings->sendPropertyChangeMessage(settings->getPropertyName(i));
}

void UserSettings::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (tree != *settings)
        return;

    if (! tree.hasProperty(property))
    {
        if (const auto* value = defaultOf(property))
            tree.setProperty(property, *value, nullptr);
        return;
    }
    sanitise(property);
}

void UserSettings::fillMissingKeys()
{
    for (const auto& entry : defaults())
        if (! settings->hasProperty(entry.key))
            settings->setProperty(entry.key, entry.value, nullptr);
}

void UserSettings::sanitise(const juce::Identifier& key)
{
    for (const auto& bound : bounds())
    {
        if (bound.key != key)
            continue;

        const auto& stored = (*settings)[key];
        const auto clamped = static_cast<int>(
            juce::jlimit<juce::int64>(bound.minimum, bound.maximum, static_cast<juce::int64>(stored)));
        // A text or fraction is replaced too: readers take the setting as a plain number.
        if (! (stored.isInt() || stored.isInt64()) || static_cast<int>(stored) != clamped)
            settings->setProperty(key, clamped, nullptr);
        return;
    }
}
