#pragma once

#include "engine/dsp/LfoModule.h"
#include "gui/toolkit/BaseLookImages.h"
#include "gui/toolkit/StyleSheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The family of looks that draw the two-image switches (KVJuce_ImageSwitch): the base draws
// the on or off image stretched over the switch and the MIDI CC badge while learning; the
// classes below only choose the images and whether they follow the skin.
class SwitchLookAndFeelBase : public juce::LookAndFeel_V4, public StyleSheet2
{
public:
    // Draws nothing for a button that is not a KVJuce_ImageSwitch, or while onImage is empty.
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool shouldDrawButtonAsHighlighted,
                          bool shouldDrawButtonAsDown) override;

    // Shows the off image for on and the on image for off from now on.
    void invert();

    bool inverted = false;
    juce::Image onImage;
    juce::Image offImage;
};

// The effect's on/off light.
class FXOnOffSwitchLookAndFeel : public SwitchLookAndFeelBase
{
public:
    FXOnOffSwitchLookAndFeel();
};

// The effect's lock, closed when on.
class FXLockSwitchLookAndFeel : public SwitchLookAndFeelBase
{
public:
    FXLockSwitchLookAndFeel();
};

// Owners give these three their images.
class SquareToggleButtonLookAndFeel : public SwitchLookAndFeelBase
{
};

class RectangleToggleButtonLookAndFeel : public SwitchLookAndFeelBase
{
};

// The sub-oscillator panel's white/pink noise switch.
class NoiseSwitchLookAndFeel : public SwitchLookAndFeelBase
{
};

// The rocker switch: the skin's rocker faces, taken again whenever the skin changes from the
// faces every rocker shares.
class Morvex_RockerSwitchLookAndFeel : public SwitchLookAndFeelBase
{
public:
    Morvex_RockerSwitchLookAndFeel();

    void setSkin(Skin newSkin) override;
    // Both images for the present skin; an inverted instance stays inverted.
    virtual void updateImages();

protected:
    // The faces of the image handle in use now, taken again at each update.
    const BaseLookImages::RockerFaces& currentFaces();

private:
    std::shared_ptr<BaseLookImages> baseImages = BaseLookImages::shared();
};

// The on/off rocker: its lit face by skin over the skin's rocker off face.
class Morvex_OnOffRockerSwitchLookAndFeel : public Morvex_RockerSwitchLookAndFeel
{
public:
    void updateImages() override;
};

// The delay's two icon switches: one lit icon in every skin, the unlit icon by skin.
class DelayIconButtonLookAndFeel : public Morvex_RockerSwitchLookAndFeel
{
public:
    void updateImages() override;

protected:
    explicit DelayIconButtonLookAndFeel(juce::String iconName);

private:
    const juce::String iconName;
};

class DelayTimeLinkButtonLookAndFeel : public DelayIconButtonLookAndFeel
{
public:
    DelayTimeLinkButtonLookAndFeel();
};

class DelayCrossoverButtonLookAndFeel : public DelayIconButtonLookAndFeel
{
public:
    DelayCrossoverButtonLookAndFeel();
};

// One LFO waveform button of the XMod editor: the lit face is shared by every skin, the unlit
// face lies in the skin's folder ("/White", "/Gold", "/Orange").
class WaveformToggleButtonLookAndFeel : public SwitchLookAndFeelBase
{
public:
    explicit WaveformToggleButtonLookAndFeel(dsp::LfoModule::Type type);

    void setSkin(Skin newSkin) override;

    // The number the artwork of a waveform type carries.
    static int artworkNumber(dsp::LfoModule::Type type);

    const dsp::LfoModule::Type waveformType;
    juce::String skinFolder { "/Orange" };

private:
    void loadImages();
};
