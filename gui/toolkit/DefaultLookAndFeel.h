#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

// The program's default look-and-feel: the framework's own look, serving the families the GUI
// asks for by name ("Digital-7 Italic", "Oswald", "Sintony", "Arial") from the embedded faces,
// so the program looks the same whatever fonts the machine has. Other names get the framework's
// default lookup.
class Morvex_DefaultLookAndFeel : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont(const juce::Font& font) override;

private:
    // One typeface per embedded face, made on first use and shared by every font of that face.
    std::map<const void*, juce::Typeface::Ptr> typefaces;
};

// Makes one process-wide Morvex_DefaultLookAndFeel the framework's default and forgets the
// typefaces looked up before; the application start, the GUI tests and the snapshot tool call
// it before they build any component. Calling it again changes nothing.
Morvex_DefaultLookAndFeel& installDefaultLookAndFeel();
