/*
 * Creates a two-pole filter through a replaceable factory and copies a set of level and mix values
 * into it.
 */
#include "engine/stages/Filter.h"

#include <stdexcept>

Filter::Filter (dsp::IFilter2PoleType1::Ptr (*factory) (dsp::IFilter2PoleType1::Type))
    : filter (factory (dsp::IFilter2PoleType1::Type::TwoPole))
{
    // Checked here because get() dereferences the pointer without a test.
    if (filter == nullptr)
        throw std::runtime_error ("Filter::ctor: cannot instantiate the internal filter object.");
}

Filter::~Filter()
{
    filter.reset(); // the deleter calls destroy
}

void Tuning::applyTo (dsp::IFilter2PoleType1& f) const noexcept
{
    f.setDrive ((float) driveDb);
    f.setVolume ((float) volumeDb);
    f.setMix ((float) lowPassMix, (float) bandPassMix, (float) highPassMix);
}
