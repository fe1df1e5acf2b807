/*
 * Picks the on and off images of the two-image switches, which one shared paint routine then draws
 * by toggle state. Where a look follows the skin, setSkin stores the new skin before reloading,
 * because the loaders read it back. The rocker loaders also honour the inverted flag, so a skin
 * change does not undo an inversion.
 */
#include "gui/toolkit/SwitchLookAndFeels.h"

#include "gui/toolkit/KVJuce_ImageSwitch.h"
#include "resources/ImageFetch.h"

namespace
{
// The skin's entry, or an empty text for a skin outside the three.
juce::String bySkin(StyleSheet2::Skin skin, const juce::String& mkI, const juce::String& mkII, const juce::String& mkIII)
{
    switch (skin)
    {
        case StyleSheet2::MKI: return mkI;
        case StyleSheet2::MKII: return mkII;
        case StyleSheet2::MKIII: return mkIII;
    }
    // Skin has a fixed integer type, so a stored value such as 3 is legal and ends up here.
    return {};
}
} // namespace

void SwitchLookAndFeelBase::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    auto* imageSwitch = dynamic_cast<KVJuce_ImageSwitch*>(&button);
    if (imageSwitch == nullptr || ! onImage.isValid())
        return;

    const auto& image = button.getToggleState() ? onImage : offImage;
    g.drawImage(image, 0, 0, button.getWidth(), button.getHeight(), 0, 0, image.getWidth(), image.getHeight());

    if (imageSwitch->isMidiLearning())
    {
        const float w = static_cast<float>(button.getWidth()), h = static_cast<float>(button.getHeight());
        // The margin is a tenth of the width on all sides: a 40 x 40 switch gets a 32 x 32 badge
        // at 4, 4. At 100 x 15 the height would be 15 - 20, so it is held at 0.
        const float m = w * 0.1f;
        const float badgeWidth = juce::jmax(w - 2.0f * m, 0.0f);
        imageSwitch->drawMidiCCNumber(g, { m, m, badgeWidth, juce::jmax(h - 2.0f * m, 0.0f) }, 0.9f * badgeWidth);
    }
}

void SwitchLookAndFeelBase::invert()
{
    inverted = true;
    std::swap(onImage, offImage);
}

FXOnOffSwitchLookAndFeel::FXOnOffSwitchLookAndFeel()
{
    onImage = Paths::fetchImage("BypassLight-on-31x31.png");
    offImage = Paths::fetchImage("BypassLight-off-31x31.png");
}

FXLockSwitchLookAndFeel::FXLockSwitchLookAndFeel()
{
    onImage = Paths::fetchImage("Lock-closed-39x39.png");
    offImage = Paths::fetchImage("Lock-open-39x39.png");
}

Morvex_RockerSwitchLookAndFeel::Morvex_RockerSwitchLookAndFeel()
{
    // Not virtual yet: a new rocker of any kind shows the rocker faces until its first skin.
    Morvex_RockerSwitchLookAndFeel::updateImages();
}

void Morvex_RockerSwitchLookAndFeel::setSkin(Skin newSkin)
{
    skin = newSkin;
    updateImages();
}

const BaseLookImages::RockerFaces& Morvex_RockerSwitchLookAndFeel::currentFaces()
{
    // The member keeps the set alive, so the returned reference holds until a later call replaces
    // the set; callers copy the images out at once.
    baseImages = BaseLookImages::shared();
    return baseImages->rockerFaces(skin);
}

void Morvex_RockerSwitchLookAndFeel::updateImages()
{
    const auto& faces = currentFaces();
    onImage = faces.on;
    offImage = faces.off;
    // The images just taken are in normal order, so the swap is repeated; invert leaves the flag
    // set for the next reload.
    if (inverted)
        invert();
}

void Morvex_OnOffRockerSwitchLookAndFeel::updateImages()
{
    const auto& faces = currentFaces();
    onImage = faces.lit;
    offImage = faces.off;
    if (inverted)
        invert();
}

DelayIconButtonLookAndFeel::DelayIconButtonLookAndFeel(juce::String icon) : iconName(std::move(icon)) {}

void DelayIconButtonLookAndFeel::updateImages()
{
    onImage = Paths::fetchImage("Delay Switch Icons/On/Delay-" + iconName + "-icon-on.png");
    const auto folder = bySkin(skin, "White", "Black", "Orange");
    // An unknown skin gets an empty image rather than a path with no folder name.
    offImage = folder.isEmpty() ? juce::Image()
                                : Paths::fetchImage("Delay Switch Icons/" + folder + "/Delay-" + iconName + "-icon-off.png");
}

DelayTimeLinkButtonLookAndFeel::DelayTimeLinkButtonLookAndFeel() : DelayIconButtonLookAndFeel("link")
{
    // The base constructor has already put in the rocker faces; iconName exists only from here on,
    // so the icons replace them now.
    DelayIconButtonLookAndFeel::updateImages();
}

DelayCrossoverButtonLookAndFeel::DelayCrossoverButtonLookAndFeel() : DelayIconButtonLookAndFeel("arrow")
{
    DelayIconButtonLookAndFeel::updateImages();
}

WaveformToggleButtonLookAndFeel::WaveformToggleButtonLookAndFeel(dsp::LfoModule::Type type) : waveformType(type)
{
    loadImages();
}

void WaveformToggleButtonLookAndFeel::setSkin(Skin newSkin)
{
    skin = newSkin;
    // An unknown skin keeps the folder used before.
    if (const auto folder = bySkin(newSkin, "/White", "/Gold", "/Orange"); folder.isNotEmpty())
        skinFolder = folder;
    loadImages();
}

int WaveformToggleButtonLookAndFeel::artworkNumber(dsp::LfoModule::Type type)
{
    // Indexed by the type's value: 2 gives 7, hence "Waveform-7-on.png". Values outside the table
    // give 0.
    static constexpr int numbers[dsp::LfoModule::numTypes] = { 1, 2, 7, 3, 5, 4, 6, 8, 9, 10 };
    return type >= 0 && type < dsp::LfoModule::numTypes ? numbers[type] : 0;
}

void WaveformToggleButtonLookAndFeel::loadImages()
{
    const juce::String n(artworkNumber(waveformType));
    onImage = Paths::fetchImage("Waveforms/On (Dark)/Waveform-" + n + "-on.png");
    offImage = Paths::fetchImage("Waveforms" + skinFolder + "/Waveform-" + n + "-off.png");
}
