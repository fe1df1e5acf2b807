#pragma once

#include "browser/shell/KVJuce_UniversalPatchBrowser.h"
#include "tests/browser/support/ListStage.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The list stage with what the browser's pages need besides: the browser's
// starting GUI state over the fixture's folders, typing and Tab through the
// window's peer, and a look at the newest alert.
namespace BrowserTesting
{
class PageStage : public ListStage
{
public:
    PageStage() { guiProperties = KVJuce_UniversalPatchBrowser::generateDefaultGUIProperties (manager->patchDirectories); }

    void type (const juce::String& text)
    {
        for (auto c : text)
            pressKey (juce::KeyPress ((int) c, {}, c));
    }

    void pressKey (const juce::KeyPress& key)
    {
        window.getPeer()->handleKeyPress (key);
        Pump::forMilliseconds (5);
    }

    void tab (bool backwards = false)
    {
        pressKey (juce::KeyPress (juce::KeyPress::tabKey, backwards ? juce::ModifierKeys::shiftModifier : juce::ModifierKeys(), 0));
    }

    void clickCentre (juce::Component& target)
    {
        mouse.click (target, target.getLocalBounds().getCentre().toFloat());
        Pump::forMilliseconds (10);
    }

    // The title and message of the newest alert, or "none".
    juce::String alertText()
    {
        auto* alert = lastAlert();
        return alert == nullptr ? juce::String ("none") : alert->title + " / " + alert->message;
    }

    // Presses the newest alert's button (0, 1, 2) and lets its result arrive.
    void answerAlert (int button)
    {
        auto* alert = lastAlert();
        ASSERT_NE (alert, nullptr);
        juce::TextButton* buttons[] { &alert->button1, &alert->button2, &alert->button3 };
        buttons[button]->triggerClick();
        Pump::forMilliseconds (20);
    }

    void closeAlerts()
    {
        alertHost.manager.alerts.clear();
        Pump::forMilliseconds (5);
    }
};
} // namespace BrowserTesting
