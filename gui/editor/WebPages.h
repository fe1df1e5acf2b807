#pragma once

#include <juce_core/juce_core.h>

#include <functional>

// The project's web pages and the one way the GUI opens them in the user's browser. Tests
// replace the opener for their lifetime, so no browser starts while they run.
namespace WebPages
{
// Both addresses lead to the project's help page.
inline const juce::URL support { "https://morvex.kelvane.example/help#support" };
inline const juce::URL manual { "https://morvex.kelvane.example/help#manual" };

using Opener = std::function<void(const juce::URL&)>;

// Opens the page through the opener in force; a browser that cannot be started reports nothing.
void open(const juce::URL& page);

// While alive, pages go to the given opener instead of the browser.
class ScopedOpener
{
public:
    explicit ScopedOpener(Opener replacement);
    ~ScopedOpener();

    ScopedOpener(const ScopedOpener&) = delete;
    ScopedOpener& operator=(const ScopedOpener&) = delete;

private:
    Opener previous;
};
} // namespace WebPages
