/*
 * All pages go through one function-local opener; ScopedOpener moves it aside and its destructor
 * moves it back, so nested scopes must end in reverse order.
 */
#include "gui/editor/WebPages.h"

namespace
{
WebPages::Opener& opener()
{
    static WebPages::Opener current = [](const juce::URL& page) { page.launchInDefaultBrowser(); };
    return current;
}
} // namespace

void WebPages::open(const juce::URL& page)
{
    if (opener())
        opener()(page);
}

WebPages::ScopedOpener::ScopedOpener(Opener replacement) : previous(std::move(opener()))
{
    opener() = std::move(replacement);
}

WebPages::ScopedOpener::~ScopedOpener()
{
    opener() = std::move(previous);
}
