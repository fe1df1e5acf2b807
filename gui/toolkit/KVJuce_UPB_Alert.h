#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class KVJuce_UPB_AlertManager;

// One modal in-window alert: a box with the logo, a title, a message, up to three
// text buttons and optionally a text field or a progress bar, drawn over a host
// component. Only its manager creates it; a button press (or the owner of a
// worker alert) dismisses it, and the manager then destroys it.
class KVJuce_UPB_Alert : public juce::Component, private juce::AsyncUpdater
{
public:
    void paint (juce::Graphics&) override;
    void resized() override;

    // Leaves the modal state and hands the alert to the manager's purge, as a
    // button press does after its callbacks. Nothing of the alert is used after it.
    void dismiss();

    // Lists items under the message in a read-only field that scrolls, one a line.
    void showItemList (const juce::StringArray& items);

    using juce::AsyncUpdater::isUpdatePending;

    juce::Component* const host;
    const std::function<void (int)> onResult;
    std::function<void()> onDismissed;
    std::function<void (juce::String)> onTextEntered;
    bool dismissed = false;
    juce::Rectangle<int> boxBounds;
    juce::String title, message;
    juce::TextButton button1, button2, button3;
    std::unique_ptr<juce::Component> progressComponent;
    std::unique_ptr<juce::TextEditor> textField;
    std::unique_ptr<juce::TextEditor> itemList;
    const bool hostWasHidden;
    bool hasProgressBar, hasTextField;

private:
    friend class KVJuce_UPB_AlertManager;

    KVJuce_UPB_Alert (juce::Component* host, std::function<void (int)> onResult, juce::String title,
                      juce::String message, const juce::String& buttonText1, const juce::String& buttonText2,
                      const juce::String& buttonText3, bool hostWasHidden, bool hasProgressBar, bool hasTextField);

    void handleAsyncUpdate() override;
    void initButton (juce::TextButton&, const juce::String& text, const juce::String& name);
    void buttonClicked (const juce::Button&);
    void layOutButtons (juce::Rectangle<int> box);
    // The width at which the button's text is drawn on one line at its present height.
    int widthForOneLine (juce::TextButton&);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_Alert)
};
