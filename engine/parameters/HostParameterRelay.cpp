#include "engine/parameters/HostParameterRelay.h"

HostParameterRelay::HostParameterRelay (juce::RangedAudioParameter& p) : parameter (p), written (p.getValue()) {}

void HostParameterRelay::set (float normalised) noexcept
{
    // Either a new value, or the old one again over a change from elsewhere (the editor's).
    const float before = parameter.getValue();
    parameter.setValue (normalised);
    const bool newValue = written.exchange (normalised, std::memory_order_acq_rel) != normalised;
    if (newValue || parameter.getValue() != before)
        markPending();
}

void HostParameterRelay::deliver()
{
    // The mark is lowered before this runs: a write after this point marks it again.
    parameter.sendValueChangedMessageToListeners (written.load (std::memory_order_acquire));
}
