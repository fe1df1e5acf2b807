#pragma once

#include "gui/toolkit/KVJuce_ImageSwitch.h"

#include <functional>

// One switch of a group whose members stand for the values 0, 1, 2 ... of one parameter. A click
// does not light the switch itself: it hands the switch's index to the owner, which lights the
// member of the parameter's current value, so exactly one stays lit whoever changes the value.
// The owner gives the switch its look (the switch family's images), name, index and callback.
class KV_GroupSwitchWrapper
{
public:
    KV_GroupSwitchWrapper();

    void setIndex(int newIndex) { index = newIndex; }
    int getIndex() const { return index; }

    // Called on the message thread with the index on every click.
    void setClickCallback(std::function<void(int index)> callback);

    KVJuce_ImageSwitch button;

private:
    int index = 0;
    std::function<void(int)> onClick;
};
