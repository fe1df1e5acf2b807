#pragma once

#include "engine/parameters/MessageThreadPoll.h"
#include "gui/panels/Morvex_XADSR_Panel.h"
#include "gui/panels/Morvex_XLFO_Panel.h"
#include "gui/toolkit/KV_Alert_LF.h"
#include "gui/toolkit/Morvex_GUI_Base.h"
#include "gui/toolkit/TranslucentOverlay.h"
#include "gui/toolkit/XModFocusTarget.h"
#include "patches/KVJuce_UniversalPatchManager.h"

#include <atomic>

class KVJuce_UPB_AlertManager;
class Morvex3AudioProcessor;
class XModClipboard;

// The XMod editor: the LFO and envelope of the one parameter it is focused on, which the
// modulatable controls move to themselves when pressed. Copies and pastes a parameter's 14
// sub-parameters through the processor's clipboard (which also keeps the focus, so both outlive
// the window), clears them, and lays a dark overlay over itself when the lock of the focused
// parameter's effect is switched on.
class Morvex_XMod_Panel : public Morvex_GUI_Base,
                          public KVJuce_UniversalPatchManager::Listener,
                          public juce::ValueTree::Listener,
                          public XModFocusTarget,
                          private PolledDelivery
{
public:
    Morvex_XMod_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& editor,
                      Morvex3AudioProcessor& processor, XModClipboard& clipboard, KVJuce_UPB_AlertManager& alerts);
    ~Morvex_XMod_Panel() override;

    // Message thread. Nothing happens for the focused ID or for one without sub-parameters.
    void updateAttachments(juce::StringRef paramID) override;
    // Both read-outs rest on the focused parameter's name.
    void resetDisplays();
    void clearButtonClicked();

    void resized() override;
    void skinChanged(StyleSheet2::Skin skin) override;
    void prePatchChange(KVJuce_UniversalPatchManager*) override {}
    void patchChanged(KVJuce_UniversalPatchManager*) override { resetDisplays(); }
    // Any thread; the overlay changes on the message thread only.
    void valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property) override;
    void valueTreeRedirected(juce::ValueTree& tree) override;

    const juce::String& getFocusedParamID() const noexcept { return focusedParamID; }
    juce::ImageButton& getCopyButton() noexcept { return copyButton; }
    juce::ImageButton& getPasteButton() noexcept { return pasteButton; }
    juce::ImageButton& getClearButton() noexcept { return clearButton; }
    Morvex_XLFO_Panel& getLFOPanel() noexcept { return lfoPanel; }
    Morvex_XADSR_Panel& getADSRPanel() noexcept { return adsrPanel; }
    TranslucentOverlay& getLockOverlay() noexcept { return lockOverlay; }

private:
    // A "processor_data" change as the overlay reads it: a lock switched on or off, or anything else.
    struct OverlayChange
    {
        int lock = -1; // index into the locks table; -1 for any other property
        bool on = false;
    };

    void initialiseImageButton(juce::ImageButton& button, std::function<void()> callback);
    void setButtonImages(const juce::Image& normal, const juce::Image& down);
    void copyClicked();
    void resetAllSubParameters();
    void resetToDefault(juce::RangedAudioParameter& parameter);
    void applyOverlayChange(OverlayChange change);
    void handOver(OverlayChange change);
    void deliver() override;

    juce::ImageButton copyButton, pasteButton, clearButton;
    juce::String focusedParamID;
    XModClipboard& clipboard;
    KVJuce_UniversalPatchManager& patchManager;
    Morvex_XLFO_Panel lfoPanel;
    Morvex_XADSR_Panel adsrPanel;
    TranslucentOverlay lockOverlay;
    juce::ValueTree& processorData;
    KV_Alert_LF alertLookAndFeel;
    KVJuce_UPB_AlertManager& alertManager;
    // The latest change made on another thread, packed as lock * 2 + on, or -1.
    std::atomic<int> pendingChange { -1 };

    JUCE_DECLARE_NON_COPYABLE(Morvex_XMod_Panel)
};
