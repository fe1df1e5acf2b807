/*
 * Asks the platform to show the file and passes along a failure callback that raises a warning
 * with the full path.
 */
#include "browser/library/RevealWithAlert.h"

#include "browser/library/BrowserPlatform.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"

void revealWithAlert (juce::Component& asker, KVJuce_UPB_AlertManager& alerts, const juce::File& file)
{
    // If the asker is deleted before the callback runs, the SafePointer reads null; alerts is a
    // plain reference, so it must live as long as the asker.
    BrowserPlatform::current().reveal (file, [still = juce::Component::SafePointer<juce::Component> (&asker), &alerts, file] {
        if (still == nullptr)
            return;
        alerts.createAndShowAlert (nullptr, "WARNING",
                                   "No file manager could be opened to show \"" + file.getFullPathName() + "\".", "OK",
                                   juce::String(), juce::String(), false, false);
    });
}
