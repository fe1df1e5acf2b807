#pragma once

#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/UPB_StyleSheet.h"
#include "tests/gui/harness/DesktopWindow.h"
#include "tools/snapshot/AlertSheet.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Shared pieces of the browser-look tests: the plain alert host; typing through a window's peer; a scoped
// font-size multiplier; and pixel reading of painted components.
namespace BrowserLookRig
{
using ::AlertHost;

// An 800 x 600 alert host in a desktop window under the browser look, every alert closed at the end.
struct AlertStage
{
    AlertStage()
    {
        window.place (host, { 0, 0, 800, 600 });
        host.setLookAndFeel (&look);
    }

    ~AlertStage()
    {
        host.manager.alerts.clear();
        host.setLookAndFeel (nullptr);
    }

    KVJuce_UPB_LookAndFeel look;
    DesktopWindow window { { 40, 40, 800, 600 } };
    AlertHost host;
};

// Keys reach the focused component through the window's peer, as typing does.
inline void type (juce::Component& inWindow, const juce::KeyPress& key)
{
    inWindow.getTopLevelComponent()->getPeer()->handleKeyPress (key);
}

inline void type (juce::Component& inWindow, const juce::String& text)
{
    for (auto c : text)
        type (inWindow, juce::KeyPress ((int) c, 0, c));
}

class ScopedFontSizeMultiplier
{
public:
    explicit ScopedFontSizeMultiplier (float m) { UPB_StyleSheet::fontSizeMultiplier = m; }
    ~ScopedFontSizeMultiplier() { UPB_StyleSheet::fontSizeMultiplier = 1.0f; }
};

inline juce::Image snapshot (juce::Component& c)
{
    return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
}

inline juce::uint32 argbAt (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getARGB();
}
} // namespace BrowserLookRig
