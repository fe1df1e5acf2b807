/*
 * Wraps the device selector and keeps sizes in step both ways: resized stretches the selector over
 * the component, and childBoundsChanged adopts a height the selector chose itself. Changes to the
 * channel setting are copied into the selector's box.
 */
#include "gui/editor/KV_AudioMidiSettingsWindow.h"

#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/StyleSheetColours.h"
#include "standalone/StandaloneHost.h"

namespace
{
namespace Nodes = Constants::StateNodes;

// The processor's main bus when it has one in that direction, else the host's first preferred
// channel configuration, else none.
int maximumChannels(const juce::AudioProcessor& processor, const juce::StandalonePluginHolder& holder, bool isInput)
{
    if (processor.getBusCount(isInput) > 0)
        return isInput ? processor.getMainBusNumInputChannels() : processor.getMainBusNumOutputChannels();
    if (! holder.channelConfiguration.isEmpty())
        return isInput ? holder.channelConfiguration[0].numIns : holder.channelConfiguration[0].numOuts;
    return 0;
}
} // namespace

// settings must not be null, since it is dereferenced here and again in the destructor.
KV_AudioMidiSettingsWindow::KV_AudioMidiSettingsWindow(juce::StandalonePluginHolder& deviceHost, juce::AudioProcessor& processor,
                                                       std::shared_ptr<juce::ValueTree> settings)
    : selector(deviceHost.deviceManager, 0, maximumChannels(processor, deviceHost, true), 0,
               maximumChannels(processor, deviceHost, false), true, false, true, false),
      userSettings(std::move(settings))
{
    setOpaque(true);
    addAndMakeVisible(selector);
    userSettings->addListener(this);
}

KV_AudioMidiSettingsWindow::~KV_AudioMidiSettingsWindow()
{
    // The settings are shared and can outlive this component, and would otherwise go on calling a
    // destroyed listener.
    userSettings->removeListener(this);
}

void KV_AudioMidiSettingsWindow::paint(juce::Graphics& g)
{
    g.fillAll(StyleSheet::DarkGrey);
    g.setColour(StyleSheet::DarkGrey.brighter(0.8f));
    const auto bottom = static_cast<float>(selector.getBottom());
    g.drawLine(static_cast<float>(selector.getX()), bottom, static_cast<float>(selector.getRight()), bottom, 2.0f);
}

void KV_AudioMidiSettingsWindow::resized()
{
    // setBounds calls childBoundsChanged before it returns; the flag keeps that call from resizing
    // this component in the middle of its own layout.
    const juce::ScopedValueSetter<bool> layingOut(isResizing, true);
    selector.setBounds(getLocalBounds());
}

void KV_AudioMidiSettingsWindow::childBoundsChanged(juce::Component* child)
{
    // If the selector grows from 300 to 360, this takes 360 too; the resized call that follows
    // then finds the selector already in place.
    if (! isResizing && child == &selector)
        setSize(getWidth(), selector.getHeight());
}

void KV_AudioMidiSettingsWindow::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    // Tree equality means the same underlying node, so a like-named property in a child tree is
    // ignored. The value serves as a zero-based item index, and the box changes without notifying
    // its listeners.
    if (tree == *userSettings && property == Nodes::ActiveMIDIChannel)
        selector.activeMidiChannelBox->setSelectedItemIndex(static_cast<int>(tree[property]), juce::dontSendNotification);
}
