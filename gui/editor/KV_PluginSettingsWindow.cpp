/*
 * Stacks the optional audio/MIDI block above the options and works out the total height its
 * container should give it. Layout runs from the top: the block is sized first, then the options
 * start below its bottom edge. When the block changes height by itself, the options are moved and
 * this component resizes itself to match.
 */
#include "gui/editor/KV_PluginSettingsWindow.h"

#include "engine/parameters/StateNodes.h"

namespace
{
namespace Nodes = Constants::StateNodes;

constexpr int gapAboveOptions = 24;
// Must equal the options' 24-pixel row plus their 12-pixel gap.
constexpr int optionRowPitch = 36;
constexpr int gapBelowOptions = 12;
} // namespace

KV_PluginSettingsWindow::KV_PluginSettingsWindow(std::shared_ptr<juce::ValueTree> settings)
    : userSettings(std::move(settings)), optionsComponent(userSettings)
{
    addAndMakeVisible(optionsComponent);
}

KV_PluginSettingsWindow::~KV_PluginSettingsWindow()
{
    // The box is shared and may outlive this object, while its callback captures this.
    if (activeMidiChannelBox != nullptr)
        activeMidiChannelBox->onChange = nullptr;
}

void KV_PluginSettingsWindow::setAudioMidiWindow(std::unique_ptr<KV_AudioMidiSettingsWindow> block)
{
    audioMidiWindow = std::move(block);
    activeMidiChannelBox = audioMidiWindow->selector.activeMidiChannelBox;
    // The notice is asynchronous, so it arrives after onChange is set below.
    activeMidiChannelBox->setSelectedItemIndex(static_cast<int>((*userSettings)[Nodes::ActiveMIDIChannel]),
                                               juce::sendNotificationAsync);
    activeMidiChannelBox->onChange = [this]
    {
        const auto index = activeMidiChannelBox->getSelectedItemIndex();
        if (index >= 0)
            userSettings->setPropertyExcludingListener(audioMidiWindow.get(), Nodes::ActiveMIDIChannel, index, nullptr);
    };
    addAndMakeVisible(*audioMidiWindow);
}

int KV_PluginSettingsWindow::getContentHeight() const
{
    const auto blockHeight = audioMidiWindow != nullptr ? audioMidiWindow->getHeight() : 0;
    // Children come in pairs of box and label. Eight options without a block give 8 * 36 + 12 =
    // 300; less the 24 above them, that leaves 276, exactly eight rows and seven gaps.
    return optionsComponent.getNumChildComponents() / 2 * optionRowPitch + blockHeight + gapBelowOptions;
}

void KV_PluginSettingsWindow::resized()
{
    {
        // Both size changes below call childBoundsChanged, which would otherwise resize this
        // component in the middle of its own layout.
        const juce::ScopedValueSetter<bool> layingOut(isLayingOut, true);
        if (audioMidiWindow != nullptr)
        {
            audioMidiWindow->setBounds(0, 0, getWidth(), 50);
            // The selector's height is read after the block has its new width, because that layout
            // may change it.
            audioMidiWindow->setSize(getWidth(), audioMidiWindow->selector.getHeight());
        }
    }
    placeOptions();
}

void KV_PluginSettingsWindow::childBoundsChanged(juce::Component* child)
{
    if (child != audioMidiWindow.get() || isLayingOut)
        return;
    placeOptions();
    // A block that grew with a new device would push the last options out of sight.
    setSize(getWidth(), getContentHeight());
}

void KV_PluginSettingsWindow::placeOptions()
{
    const auto top = (audioMidiWindow != nullptr ? audioMidiWindow->getBottom() : 0) + gapAboveOptions;
    optionsComponent.setBounds(0, top, getWidth(), juce::jmax(0, getHeight() - top));
}
