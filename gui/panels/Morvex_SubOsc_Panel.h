#pragma once

#include "gui/toolkit/Morvex_Panel_With_Modded_Params.h"

// The panel of the sub-oscillator, noise, portamento, pressure-pad and bend-range controls. So far its frame, titles and
// captions come from the section background; its controls are yet to come.
class Morvex_SubOsc_Panel : public Morvex_Panel_With_Modded_Params
{
public:
    using Morvex_Panel_With_Modded_Params::Morvex_Panel_With_Modded_Params;
};
