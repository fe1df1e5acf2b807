#pragma once

#include "gui/toolkit/KVJuce_UPB_Alert.h"

#include <functional>
#include <memory>
#include <vector>

class KVJuce_UPB_LookAndFeel;

// Owns the in-window alerts over one host component, newest last (on top). The
// host's resized gives each alert its bounds. While alerts are open the host is
// shown; when the last of them is dismissed the host gets back the visibility it
// had before the first of them opened, so a follow-up alert raised from a result
// callback stays visible over a host that was hidden.
class KVJuce_UPB_AlertManager
{
public:
    explicit KVJuce_UPB_AlertManager (juce::Component* hostComponent) : host (hostComponent) {}
    ~KVJuce_UPB_AlertManager();

    // An empty button text means no such button; the result is 0, 1 or 2 for the
    // first, second or third button. A null look-and-feel draws with the host's.
    void createAndShowAlert (std::function<void (int)> onResult, juce::String title, juce::String message,
                             KVJuce_UPB_LookAndFeel* lookAndFeel, juce::String buttonText1, juce::String buttonText2,
                             juce::String buttonText3, bool hasProgressBar, bool hasTextField);
    void createAndShowAlert (std::function<void (int)> onResult, juce::String title, juce::String message,
                             juce::String buttonText1, juce::String buttonText2, juce::String buttonText3,
                             bool hasProgressBar, bool hasTextField);

    juce::Component* const host;
    std::vector<std::unique_ptr<KVJuce_UPB_Alert>> alerts;
    // Where the host places its alerts, when it keeps one area for them.
    juce::Rectangle<int> alertArea;

private:
    void purge();

    bool hostWasHiddenBeforeAlerts = false;

    JUCE_DECLARE_NON_COPYABLE (KVJuce_UPB_AlertManager)
};
