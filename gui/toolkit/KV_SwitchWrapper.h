#pragma once

#include "gui/toolkit/ButtonAttachment.h"
#include "gui/toolkit/FilmStripImage.h"
#include "gui/toolkit/KVJuce_ImageSwitch.h"
#include "gui/toolkit/SliderAttachment.h"

#include <memory>

// A film-strip knob with its attachment; bound by the GUI base's initialiseKnob.
class KV_FilmStripComponentWrapper
{
public:
    KV_FilmStripComponentWrapper(juce::Image strip, int numFrames, bool isHorizontal)
        : knob(std::move(strip), numFrames, isHorizontal)
    {
    }
    virtual ~KV_FilmStripComponentWrapper() = default;

    FilmStripImage knob;
    std::unique_ptr<SliderAttachment> attachment;
};

// An image switch with its attachment; bound by the GUI base's initialiseSwitch.
class KV_SwitchWrapper
{
public:
    KV_SwitchWrapper();

    KVJuce_ImageSwitch button;
    std::unique_ptr<ButtonAttachment> attachment;
};

// The same with the on/off rocker's faces kept in the switch.
class KV_OnOffSwitchWrapper : public KV_SwitchWrapper
{
public:
    KV_OnOffSwitchWrapper();
};
