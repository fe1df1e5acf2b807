#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A top-level window on the (virtual) desktop holding the components under test, so mouse
// events can travel through its peer and the desktop's mouse source like real ones.
class DesktopWindow : public juce::Component
{
public:
    explicit DesktopWindow(juce::Rectangle<int> bounds = { 40, 40, 600, 400 })
    {
        tolerateDisplayErrors();
        setOpaque(true);
        setBounds(bounds);
        addToDesktop(0);
        setVisible(true);
    }

    ~DesktopWindow() override
    {
        removeAllChildren();
        removeFromDesktop();
    }

    // Adds a child at the given bounds, in this window's coordinates.
    void place(juce::Component& child, juce::Rectangle<int> bounds)
    {
        addAndMakeVisible(child);
        child.setBounds(bounds);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }

private:
    // A bare virtual display has no window manager, so some window properties are missing;
    // the framework ignores such errors only in an application, so a test process does too.
    static void tolerateDisplayErrors();
};
