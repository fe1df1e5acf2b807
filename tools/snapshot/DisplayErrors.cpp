// Installs a do-nothing X11 error handler, once per process however often it is called, because
// Xlib's default handler ends the program on an error.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include "tools/snapshot/DisplayErrors.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
int ignoreDisplayError (::Display*, XErrorEvent*)
{
    return 0;
}
} // namespace

void tolerateDisplayErrors()
{
    static const bool installed = []
    {
        juce::X11Symbols::getInstance()->loadAllSymbols();
        juce::X11Symbols::getInstance()->xSetErrorHandler (ignoreDisplayError);
        return true;
    }();
    juce::ignoreUnused (installed);
}
