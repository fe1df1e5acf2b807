/*
 * Binds the envelope sliders and switches through the panel's table, then sets up the two
 * modulation routings. Each destination parameter feeds a listener that turns its value into a row
 * of a destination table and re-binds the shared amount slider to that row's parameter. The menus
 * take their names from the same rows, so the choice shown and the amount edited stay together.
 */
#include "gui/panels/Morvex_Env_Panel.h"

#include "engine/parameters/ParameterIDs.h"
#include "gui/panels/Morvex_XMod_Panel.h"
#include "gui/panels/SliderTravel.h"

namespace
{
namespace Layout = PanelLayout::envelopes;
constexpr auto redTop = "Slider Tops/Red slider top.png";
constexpr auto whiteTop = "Slider Tops/White slider top.png";

// Keeps the table's order, so a name's index in the menu is also its row's index.
juce::StringArray namesOf(std::span<const Morvex_Env_Panel::Destination> table, bool shortNames)
{
    juce::StringArray names;
    for (const auto& entry : table)
        names.add(shortNames ? entry.shortName : entry.longName);
    return names;
}
} // namespace

// A row's position is the destination parameter's value: 2 selects "VCO2 FRQ" and edits
// "VCO2FreqATAmount". Moving a row changes what a stored value means, and the array size here must
// match the header's.
const Morvex_Env_Panel::Destination Morvex_Env_Panel::touchDestinations[12] = {
    { "VCF", "VCF", "VCFATAmount" },           { "VCFM", "VCF MOD", "VCFModDepthATAmount" },
    { "V2FRQ", "VCO2 FRQ", "VCO2FreqATAmount" }, { "V1FM", "VCO1 FM", "VCO1FMAThAmount" },
    { "V2FM", "VCO2 FM", "VCO2FMATAmount" },     { "LFOR", "LFO RATE", "LFOATAmount" },
    { "PPCB+", "PPC BEND+", "PPCBendATAmount" }, { "PPCM", "PPC MOD", "PPCLfoDepthATAmount" },
    { "M1", "MACRO 1", "macro1ATAmount" },       { "M2", "MACRO 2", "macro2ATAmount" },
    { "M3", "MACRO 3", "macro3ATAmount" },       { "M4", "MACRO 4", "macro4ATAmount" },
};

// Indexed in the same way, but with its own order: 3 is "MACRO 1" here and "VCO1 FM" in the
// aftertouch table.
const Morvex_Env_Panel::Destination Morvex_Env_Panel::velocityDestinations[7] = {
    { "VCF", "VCF", "VCFVelocity" },     { "VCFE", "VCF ENV", "VCFEnvModVelocity" }, { "VCA", "VCA", "VCAVelocity" },
    { "M1", "MACRO 1", "Macro1Velocity" }, { "M2", "MACRO 2", "Macro2Velocity" },      { "M3", "MACRO 3", "Macro3Velocity" },
    { "M4", "MACRO 4", "Macro4Velocity" },
};

Morvex_Env_Panel::ChoiceDisplay::ChoiceDisplay(juce::StringArray shortNames, juce::StringArray longNames)
    : display(std::move(shortNames), std::move(longNames))
{
}

Morvex_Env_Panel::Morvex_Env_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                   Morvex_XMod_Panel& xmod)
    : Morvex_Panel_With_Modded_Params(state, owner, xmod),
      touchDestination(namesOf(touchDestinations, true), namesOf(touchDestinations, false)),
      velocityDestination(namesOf(velocityDestinations, true), namesOf(velocityDestinations, false))
{
    // The two amount sliders start on the first row of their destination tables; the destination
    // listeners bound below re-bind them later.
    table.bind({
        { ar.attack, "ARAttack", redTop, Layout::arAttack },
        { ar.release, "ARRelease", redTop, Layout::arRelease },
        { adsr.attack, "ADSRAttack", redTop, Layout::attack },
        { adsr.decay, "ADSRDecay", redTop, Layout::decay },
        { adsr.sustain, "ADSRSustain", redTop, Layout::sustain, SynthPanelTable::decibel },
        { adsr.release, "ADSRRelease", redTop, Layout::release },
        { velocityAmount, "VCFVelocity", whiteTop, Layout::velocityAmount },
        { touchAmount, "VCFATAmount", whiteTop, Layout::touchAmount },
    });
    table.bind({
        { adsrTrigger, "ADSREnvTriggerSource", rockerLookAndFeel, false, Layout::adsrTrigger },
        { adsrRepeat, "ADSRAutoRepeat", rockerLookAndFeel, false, Layout::repeat },
        { arTrigger, "AREnvTriggerSource", rockerLookAndFeel, false, Layout::arTrigger },
    });

    bindDestination(touchDestination, ParameterIDs::AftertouchDestination, touchAmount, touchDestinations);
    bindDestination(velocityDestination, ParameterIDs::VelocityDestination, velocityAmount, velocityDestinations);
    table.place(touchDestination.display, Layout::touchDestination);
    table.place(velocityDestination.display, Layout::velocityDestination);
}

void Morvex_Env_Panel::bindDestination(ChoiceDisplay& choice, const juce::String& id,
                                       KV_ModdedComponentWrapper& amount, std::span<const Destination> destinations)
{
    initialiseDisplay(&choice.display, choice.attachment, id);
    // The callback holds the amount slider by reference and a view of a static table. The panel
    // declares its amount sliders before the destination displays, so the listeners are destroyed
    // first; keep that order.
    choice.listener.attachToValueTreeParameter(
        parameterFor(id), [this, &amount, destinations](float value) { rebindAmount(amount, destinations, value); },
        true);
}

void Morvex_Env_Panel::rebindAmount(KV_ModdedComponentWrapper& amount, std::span<const Destination> destinations,
                                    float destination)
{
    // The value arrives as a float and is cut to a whole index before the range check. For
    // aftertouch, 5 picks "LFOATAmount", while 12 is one past the last row and takes the unbound
    // branch.
    const auto i = static_cast<int>(destination);
    const bool inTable = i >= 0 && i < static_cast<int>(destinations.size());
    auto& slider = amount.slider;
    // Clears the modulation shown for the former destination, which would otherwise linger if the
    // new one has none or the slider ends up unbound.
    slider.lfoDepth = slider.envelopeAmount = 0.0f;
    slider.setGlowAmount(0.0f);

    if (inTable)
    {
        // The attachment is swapped before the travel and the XMod listeners are set, so that both
        // apply to the newly chosen parameter.
        amount.swapAttachment(valueTreeState, destinations[static_cast<size_t>(i)].amountID);
        setValueAtMidTravel(slider, 0.25);
        amount.setXModParamListeners(valueTreeState);
    }
    else
    {
        // An attachment needs a parameter, so an unknown destination edits nothing.
        amount.attachment.reset();
        slider.setName({});
        // Without a parameter or callback, neither listener can bring back the depth and envelope
        // amounts cleared above.
        amount.lfoDepthListener.attachToValueTreeParameter(nullptr, {}, false);
        amount.envAmpListener.attachToValueTreeParameter(nullptr, {}, false);
    }
    // The glow and the coronas follow the parameter the slider now edits.
    amount.setMacroListeners(valueTreeState);
    slider.repaint();
}

void Morvex_Env_Panel::resized()
{
    table.layOut();
}

void Morvex_Env_Panel::transformChanged(juce::AffineTransform transform)
{
    // Only the transformed y is used, so the height follows the vertical scale: at a scale of 1.5
    // without an offset, 50 becomes 75. The menus need this figure worked out for them, and both
    // destinations share it.
    const float height = juce::Point<float>(50.0f, 50.0f).transformedBy(transform).y;
    touchDestination.display.menuItemHeight = height;
    velocityDestination.display.menuItemHeight = height;
}
