#pragma once

#include "gui/toolkit/TextBar.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The title strip above a browser list, or an empty footer below one. The
// browse page's "Patch" strip also carries the library search field: set
// showsSearchField and the field takes the middle half of the strip.
class KVJuce_UPB_ListHeader : public juce::Component
{
public:
    explicit KVJuce_UPB_ListHeader (juce::String title);

    void paint (juce::Graphics&) override;
    void resized() override;
    // Where the centred title's text ends, in the strip's own coordinates.
    int getTitleRight() const;

    bool showsSearchField = false;
    TextBar searchField { true };

private:
    juce::String title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_ListHeader)
};
