#pragma once

#include "gui/toolkit/TextBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

// One add-tag row of the save page: the field where a new tag is typed and the
// button that adds it to its picker. The page holds both as its own children,
// so the button can lie over the end of the field.
class AddNewComp
{
public:
    TextBar textBar { false };
    juce::ImageButton addButton;
};
