#include "engine/parameters/HostParameterRelay.h"

HostParameterRelay::HostParameterRelay (juce::RangedAudioParameter& p) : parameter (p), written (p.getValue())
{
    startTimer (intervalMs);
}

HostParameterRelay::~HostParameterRelay()
{
    stopTimer();
}

void HostParameterRelay::set (float normalised) noexcept
{
    // Either a new value, or the old one again over a change from elsewhere (the editor's).
    const float before = parameter.getValue();
    parameter.setValue (normalised);
    const bool newValue = written.exchange (normalised, std::memory_order_acq_rel) != normalised;
    if (newValue || parameter.getValue() != before)
        pending.store (true, std::memory_order_release);
}

void HostParameterRelay::notifyListeners()
{
    // Lowered before the value is read: a write after this point marks it again.
    if (pending.exchange (false, std::memory_order_acq_rel))
        parameter.sendValueChangedMessageToListeners (written.load (std::memory_order_acquire));
}
