/*
 * Lays out the XMod editor and the three effect panels side by side and draws the skin's
 * background behind them. The effect panels are built with a reference to the XMod panel. Once a
 * parameter display is set, it listens to the sliders of the effect panels until this section is
 * destroyed.
 */
#include "gui/editor/Morvex_FX_XMod_Section.h"

#include "gui/editor/ButtonColours.h"
#include "gui/editor/Morvex_Parameter_Display.h"
#include "gui/toolkit/ComponentTree.h"
#include "gui/toolkit/LargeImages.h"
#include "gui/toolkit/StyleSheetColours.h"
#include "processor/PluginProcessor.h"
#include "resources/ImageFetch.h"

// The XMod panel is declared ahead of the effect panels that refer to it, so it is built before
// them and destroyed after them.
Morvex_FX_XMod_Section::Morvex_FX_XMod_Section(juce::AudioProcessorValueTreeState& parameters,
                                               juce::AudioProcessorEditor& ownerEditor, Morvex3AudioProcessor& processor,
                                               XModClipboard& clipboard, KVJuce_UPB_AlertManager& alertManager)
    : Morvex_GUI_Base(parameters, ownerEditor),
      collapseButton("Collapse button", StyleSheet::Gold, StyleSheet::DarkGold, StyleSheet::DarkerGold),
      xmodPanel(parameters, ownerEditor, processor, clipboard, alertManager),
      delayPanel(parameters, ownerEditor, xmodPanel, processor.getProcessorData()),
      reverbPanel(parameters, ownerEditor, xmodPanel, processor.getProcessorData()),
      distortionPanel(parameters, ownerEditor, xmodPanel, processor.getProcessorData())
{
    // A starting picture only; skinChanged() replaces it with the one for the chosen skin.
    background.setImage(Paths::fetchImage(LargeImages::effectsSectionBackground(StyleSheet2::MKIII)));
    for (auto* child : std::initializer_list<juce::Component*> { &distortionPanel, &delayPanel, &reverbPanel,
                                                                 &xmodPanel, &collapseButton })
        addAndMakeVisible(child);
}

Morvex_FX_XMod_Section::~Morvex_FX_XMod_Section()
{
    // The panels are members and still exist in the destructor's body, so their sliders can be
    // reached here.
    if (parameterDisplay != nullptr)
        forEachEffectSlider([this](KVJuce_Slider* slider) { slider->removeListener(parameterDisplay); });
}

void Morvex_FX_XMod_Section::forEachEffectSlider(const std::function<void(KVJuce_Slider*)>& f)
{
    // The XMod panel is left out, so its own sliders are not connected to the display here.
    for (auto* panel : std::initializer_list<juce::Component*> { &delayPanel, &reverbPanel, &distortionPanel })
        callOnAllChildren<KVJuce_Slider>(*panel, f);
}

void Morvex_FX_XMod_Section::setParameterDisplay(Morvex_Parameter_Display* display)
{
    parameterDisplay = display;
    if (display != nullptr)
        forEachEffectSlider([display](KVJuce_Slider* slider) { slider->addListener(display); });
}

void Morvex_FX_XMod_Section::paint(juce::Graphics& g)
{
    if (! g.getClipBounds().isEmpty())
        background.draw(g, getWidth(), getHeight());
}

void Morvex_FX_XMod_Section::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    // The collapse button is placed and shaped once and keeps its place in later layouts. In a
    // strip of 2607 x 400 it sits at 2562, 375, with the triangle's right angle at the bottom
    // right.
    if (firstLayout)
    {
        const auto x0 = static_cast<float>(w - 45);
        const auto y0 = static_cast<float>(h - 25);
        collapseButton.setBounds(juce::roundToInt(x0), juce::roundToInt(y0), 25, 25);
        juce::Path triangle;
        triangle.startNewSubPath(x0, y0 + 25.0f);
        triangle.lineTo(x0 + 25.0f, y0 + 25.0f);
        triangle.lineTo(x0 + 25.0f, y0);
        triangle.closeSubPath();
        collapseButton.setShape(triangle, false, true, true);
        firstLayout = false;
    }

    auto remaining = getLocalBounds();
    // A width of 2607 is split into 1377, 212 and 322, which leaves 696 for the reverb. The limits
    // let a narrow strip run out from the right: at 1500 the distortion gets 123 and the other two
    // nothing.
    xmodPanel.setBounds(remaining.removeFromLeft(juce::jmin(w, 1377)));
    distortionPanel.setBounds(remaining.removeFromLeft(juce::jmin(remaining.getWidth(), 212)));
    delayPanel.setBounds(remaining.removeFromLeft(juce::jmin(remaining.getWidth(), 322)));
    reverbPanel.setBounds(remaining);
}

void Morvex_FX_XMod_Section::skinChanged(StyleSheet2::Skin skin)
{
    const auto* path = LargeImages::effectsSectionBackground(skin);
    // A skin without a background has a null path; the empty image then clears the previous skin's
    // picture.
    background.setImage(path != nullptr ? Paths::fetchImage(path) : juce::Image());
    ButtonColours::applyBackdropColours(collapseButton, skin);
    repaint();
}
