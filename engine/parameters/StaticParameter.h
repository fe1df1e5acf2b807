#pragma once

#include "engine/parameters/Parameter.h"

/** A follower without a ramp: each change reaches the owner as one jump, at
    the owner's next drain when made on the message thread, at once on any
    other thread. */
class StaticParameter : public Parameter
{
public:
    StaticParameter() = default;

    void parameterValueChanged (int parameterIndex, float newValue) override;
    void tick (float numSamples) override;
};
