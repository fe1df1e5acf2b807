/*
 * Turns a parameter change into a stored target and a pending mark, which a later or immediate
 * tick uses to call the setter.
 */
#include "engine/parameters/StaticParameter.h"

#include "engine/parameters/MessageThread.h"

void StaticParameter::parameterValueChanged (int, float newValue)
{
    if (ignoresChange (newValue))
        return;

    const float newTarget = targetFor (newValue);
    // A repeated target still goes through while its earlier change awaits applying.
    if (alreadyHolds (newTarget) && ! needsApply.load())
        return;
    setTarget (newTarget);
    needsApply.store (true);

    if (MessageThread::isCurrent())
        pushOntoFirstQueue();
    else
        tick (0.0f);
}

void StaticParameter::tick (float)
{
    if (! changed.load() && ! needsApply.load())
        return;

    if (setter)
        setter (getValue());

    needsApply.store (false);
}
