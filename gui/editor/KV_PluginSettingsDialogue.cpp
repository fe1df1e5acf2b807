/*
 * Builds the settings dialogue: a fixed header above a viewport that scrolls the settings content.
 * One function computes the header's geometry from the current size, and both painting and layout
 * use it, so the drawn logo and the placed title and button stay in step. Layout also gives the
 * content its width and then the height it asks for, which decides how far the viewport scrolls.
 */
#include "gui/editor/KV_PluginSettingsDialogue.h"

#include "gui/editor/ProductIdentity.h"
#include "gui/editor/StandaloneDeviceHost.h"
#include "gui/editor/WebPages.h"
#include "gui/toolkit/StyleSheetColours.h"

#include <BinaryData.h>

namespace
{
constexpr int margin = 24;
// Together with the margin this starts the viewport at 134, ten pixels below the logo box, which
// ends at 24 + 100 = 124.
constexpr int headerHeight = 110;
} // namespace

// The header's parts: the logo's box, the title's and the Manual button's bounds.
struct KV_PluginSettingsDialogue::Header
{
    juce::Rectangle<float> logo;
    juce::Rectangle<int> title, manual;
};

KV_PluginSettingsDialogue::KV_PluginSettingsDialogue(std::shared_ptr<juce::ValueTree> userSettings,
                                                     juce::AudioProcessor* processor)
    : settingsWindow(userSettings)
{
    // The block needs both a device host and a processor; if either is null, the content holds the
    // options alone.
    if (auto* host = findStandaloneDeviceHost(); host != nullptr && processor != nullptr)
        settingsWindow.setAudioMidiWindow(std::make_unique<KV_AudioMidiSettingsWindow>(*host, *processor, userSettings));

    setLookAndFeel(&dialogueLookAndFeel);
    logo = juce::Drawable::createFromImageData(BinaryData::KVlogowhiteorangedot_png,
                                               BinaryData::KVlogowhiteorangedot_pngSize);
    dialogueLookAndFeel.setColour(juce::ScrollBar::thumbColourId, StyleSheet::Orange);

    titleLabel.setJustificationType(juce::Justification::topRight);
    titleLabel.setText(ProductIdentity::name + " (" + ProductIdentity::buildType + ") - v" + ProductIdentity::version,
                       juce::dontSendNotification);
    addAndMakeVisible(titleLabel);

    manualButton.setButtonText("Manual");
    manualButton.onClick = [] { WebPages::open(WebPages::manual); };
    addAndMakeVisible(manualButton);

    viewport.setScrollBarsShown(true, false);
    // The false keeps ownership here: the content is a member, so the viewport must not delete it.
    viewport.setViewedComponent(&settingsWindow, false);
    addAndMakeVisible(viewport);
}

KV_PluginSettingsDialogue::~KV_PluginSettingsDialogue()
{
    // The look is a member and is destroyed before the Component base, so it has to be detached
    // while it still exists.
    setLookAndFeel(nullptr);
}

KV_PluginSettingsDialogue::Header KV_PluginSettingsDialogue::header() const
{
    // At 648 x 500 the usable width is 600 and the band 100. The title gets 390 x 30 at x 234, the
    // button 97 x 28 at x 527 and y 54 (97.5 is truncated), and the logo box 150 x 100. The clamps
    // to zero keep sizes from going negative in a window smaller than its margins.
    const auto width = juce::jmax(0, getWidth() - 2 * margin);
    const auto band = juce::jmin(juce::jmax(0, getHeight() - 2 * margin), 100);
    const auto titleWidth = static_cast<int>(juce::jmin(static_cast<double>(width), width * 0.65));
    const auto titleHeight = static_cast<int>(juce::jmin(static_cast<double>(band), band * 0.3));
    const auto buttonWidth = static_cast<int>(juce::jmin(static_cast<double>(titleWidth), titleWidth * 0.25));
    const auto buttonHeight = static_cast<int>(juce::jmin(static_cast<double>(band - titleHeight), (band - titleHeight) * 0.4));
    return { { static_cast<float>(margin), static_cast<float>(margin), 0.25f * static_cast<float>(width), static_cast<float>(band) },
             { getWidth() - margin - titleWidth, margin, titleWidth, titleHeight },
             { getWidth() - margin - buttonWidth, margin + titleHeight, buttonWidth, buttonHeight } };
}

void KV_PluginSettingsDialogue::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const auto inset = w * 0.01f;
    g.setColour(StyleSheet::Orange);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, w * 0.005f);
    // Inset at the top and left only, so the orange shows along those two edges.
    g.setColour(StyleSheet::DarkGrey);
    g.fillRoundedRectangle(inset, inset, w - inset, h - inset, inset);

    // The logo is null if the image data could not be decoded; otherwise it is fitted into its
    // box, centred and aligned to the top.
    if (logo != nullptr)
        logo->drawWithin(g, header().logo, juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop, 1.0f);
}

void KV_PluginSettingsDialogue::resized()
{
    const auto parts = header();
    titleLabel.setBounds(parts.title);
    manualButton.setBounds(parts.manual);

    // With a height of 500 the viewport starts at 134 and is 500 - 110 - 48 = 342 high, so it ends
    // at 476 and leaves one margin below.
    const auto top = juce::jmin(getHeight(), headerHeight) + margin;
    viewport.setBounds(margin, top, juce::jmax(0, getWidth() - 2 * margin),
                       juce::jmax(0, getHeight() - juce::jmin(getHeight(), headerHeight) - 2 * margin));
    // The block is laid out at the new width first; its height then sets the content's.
    const auto contentWidth = juce::jmax(0, getWidth() - 2 * margin);
    settingsWindow.setSize(contentWidth, settingsWindow.getHeight());
    settingsWindow.setSize(contentWidth, settingsWindow.getContentHeight());
}
