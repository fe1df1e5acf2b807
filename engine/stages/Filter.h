#pragma once

#include "engine/dsp/Filter2PoleType1.h"

// Owner of the two-pole ("4023") filter object, with the sample rate its cutoff formula uses.
class Filter
{
public:
    // Throws std::runtime_error when the factory yields no object.
    explicit Filter (dsp::IFilter2PoleType1::Ptr (*factory) (dsp::IFilter2PoleType1::Type) = &dsp::IFilter2PoleType1::create);
    virtual ~Filter();

    dsp::IFilter2PoleType1& get() noexcept { return *filter; }

    float sampleRate = 44100.0f;

private:
    dsp::IFilter2PoleType1::Ptr filter;
};

// The two-pole filter's settings, applied after creating it and after every reset.
class Tuning
{
public:
    virtual ~Tuning() = default;

    // Drive, volume and mix into the filter.
    void applyTo (dsp::IFilter2PoleType1& filter) const noexcept;

    double glideThresholdExponent = 2.0; // read by the voice's glides, not by the filter
    double volumeDb = -1.85;
    double driveDb = -5.5;
    double lowPassMix = 1.0, bandPassMix = 0.0, highPassMix = 0.0;
};
