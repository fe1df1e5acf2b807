/*
 * Keeps the list of open alerts in step with the host's children and visibility. Creating an alert
 * shows the host, adds the hidden alert to it and queues its opening; dismissing one comes back
 * through purge, which destroys it and restores the host once the list is empty.
 */
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"

#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"

KVJuce_UPB_AlertManager::~KVJuce_UPB_AlertManager()
{
    // Destroys the newest alert first; the vector's own destructor promises no such order.
    while (! alerts.empty())
        alerts.pop_back();
}

void KVJuce_UPB_AlertManager::createAndShowAlert (std::function<void (int)> onResult, juce::String title,
                                                  juce::String message, juce::String buttonText1,
                                                  juce::String buttonText2, juce::String buttonText3,
                                                  bool hasProgressBar, bool hasTextField)
{
    createAndShowAlert (std::move (onResult), std::move (title), std::move (message), nullptr, std::move (buttonText1),
                        std::move (buttonText2), std::move (buttonText3), hasProgressBar, hasTextField);
}

void KVJuce_UPB_AlertManager::createAndShowAlert (std::function<void (int)> onResult, juce::String title,
                                                  juce::String message, KVJuce_UPB_LookAndFeel* lookAndFeel,
                                                  juce::String buttonText1, juce::String buttonText2,
                                                  juce::String buttonText3, bool hasProgressBar, bool hasTextField)
{
    std::unique_ptr<KVJuce_UPB_Alert> alert (new KVJuce_UPB_Alert (host, std::move (onResult), std::move (title),
                                                                   std::move (message), buttonText1, buttonText2,
                                                                   buttonText3, ! host->isVisible(), hasProgressBar,
                                                                   hasTextField));
    if (lookAndFeel != nullptr)
        alert->setLookAndFeel (lookAndFeel);

    // Only the first alert sees the host's real state, because the next line forces it visible for
    // any later one.
    if (alerts.empty())
        hostWasHiddenBeforeAlerts = alert->hostWasHidden;

    host->setVisible (true);
    // Added without being shown, since the alert shows itself in its async update.
    host->addChildComponent (*alert);
    alert->onDismissed = [this] { purge(); };
    alerts.push_back (std::move (alert));
    alerts.back()->triggerAsyncUpdate();
    // Runs after the alert is in the list, so it has bounds before the message loop opens it.
    host->resized();
}

void KVJuce_UPB_AlertManager::purge()
{
    std::erase_if (alerts, [] (const auto& alert) { return alert->dismissed; });

    if (alerts.empty())
        host->setVisible (! hostWasHiddenBeforeAlerts);
}
