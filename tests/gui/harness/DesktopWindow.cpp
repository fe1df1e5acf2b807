// Replaces Xlib's default error handler, which ends the process, with one that ignores errors.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "tests/gui/harness/DesktopWindow.h"

namespace
{
int ignoreError(::Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void DesktopWindow::tolerateDisplayErrors()
{
    // A static's initialiser runs once, however many windows are made.
    static const bool installed = [] {
        juce::X11Symbols::getInstance()->loadAllSymbols();
        juce::X11Symbols::getInstance()->xSetErrorHandler(ignoreError);
        return true;
    }();
    juce::ignoreUnused(installed);
}
