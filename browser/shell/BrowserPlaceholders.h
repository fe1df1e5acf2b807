#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The save page's stand-in picker, private to the shell until the real save page joins it.
namespace BrowserPlaceholders
{
// A tag picker of the save page: row 0 is "NO TAG".
class TagPicker : public juce::Component
{
public:
    explicit TagPicker(juce::String title) : title(std::move(title)) {}

    void setToNoTag() { selectedText = "NO TAG"; repaint(); }
    void paint(juce::Graphics& g) override;

    const juce::String title;
    juce::String selectedText { "NO TAG" };
};
} // namespace BrowserPlaceholders
