#pragma once

#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

// A plain host that gives its alerts its whole area, as the patch browser does.
class AlertHost : public juce::Component
{
public:
    AlertHost() : manager(this) {}

    void resized() override
    {
        for (auto& alert : manager.alerts)
            alert->setBounds(getLocalBounds());
    }

    KVJuce_UPB_AlertManager manager;
};

// A browser-sized host under the browser look of a skin (0 MKI, 1 MKII, 2 MKIII) that paints
// list rows behind its alerts, as the browser does, and shows the in-window alerts for review.
// Shared by the browser-look review test and the snapshot tool's gallery.
class AlertSheet : public AlertHost
{
public:
    explicit AlertSheet(int skin);
    ~AlertSheet() override;

    void paint(juce::Graphics&) override;

    // Shows, one at a time, an alert with two buttons, one with three, one with a text field, one
    // with a progress bar and one with a scrolling item list, calling shoot with each on screen and
    // its name; closes every alert after.
    void showEachAlert(const std::function<void(const juce::String& name)>& shoot);

    // The alerts one below the other.
    juce::Image drawAlerts();

private:
    KVJuce_UPB_Alert& show(const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                           bool progress, bool text);

    const std::shared_ptr<juce::ValueTree> settings;
    std::unique_ptr<KVJuce_UPB_LookAndFeel> look;
    double progress = 0.4;
};
