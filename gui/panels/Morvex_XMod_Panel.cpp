/*
 * Joins the LFO and envelope panels around one focused parameter and adds copy, paste, clear and
 * the lock overlay. A change of focus is stored first, then both panels rebind from it and the
 * clipboard is told. Copying gathers the entries of both panels into one array, LFO first, while
 * clearing resets either the focused parameter's modulation or, with Command held and after a
 * question, everyone's. Lock changes may arrive on any thread and pass through handOver, which
 * brings them to the message thread before the overlay is touched.
 */
#include "gui/panels/Morvex_XMod_Panel.h"

#include "engine/parameters/ModulatorParameters.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"
#include "engine/parameters/XModProcessorParameterGenerator.h"
#include "gui/panels/PanelPlacement.h"
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/RealtimeModifiers.h"
#include "processor/PluginProcessor.h"
#include "processor/XModClipboard.h"
#include "resources/ImageFetch.h"

namespace
{
namespace Nodes = Constants::StateNodes;
namespace Layout = PanelLayout::xmod;

// Each effect lock and the parameters it covers.
struct Lock
{
    // A reference, so the identifier has to outlive the static table below.
    const juce::Identifier& property;
    juce::StringArray ids;
};

const std::array<Lock, 3>& locks()
{
    // Built on first use, which C++ makes thread-safe; that matters because property changes look
    // in here from any thread. An entry's position is the lock index that is packed into
    // pendingChange.
    static const std::array<Lock, 3> table {
        Lock { Nodes::ReverbLock, ParameterIDs::getReverbParamIDs() },
        Lock { Nodes::DelayLock, ParameterIDs::getDelayParamIDs() },
        Lock { Nodes::DistortionLock, { ParameterIDs::DistortionGain, ParameterIDs::DistortionState,
                                        ParameterIDs::DistortionTone, ParameterIDs::DistortionType } },
    };
    return table;
}

int lockIndexOf(const juce::Identifier& property)
{
    for (size_t i = 0; i < locks().size(); ++i)
        if (locks()[i].property == property)
            return static_cast<int>(i);
    return -1;
}

juce::String focusOf(XModClipboard& clipboard)
{
    // The paste target carries the focus over from an earlier window; without one the panel starts
    // on VCFFreq.
    auto* target = clipboard.getPasteTarget();
    return target != nullptr ? target->getParameterID() : ParameterIDs::VCFFreq;
}

bool hasSubParameters(juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    // The cast of a null pointer is null, so an unknown ID answers false as well.
    return dynamic_cast<XModProcessorParameterGenerator::ParameterBase*>(state.getParameter(id)) != nullptr;
}
} // namespace

// focusedParamID is declared ahead of the two panels, so it is already set when their constructors
// receive it.
Morvex_XMod_Panel::Morvex_XMod_Panel(juce::AudioProcessorValueTreeState& state, juce::AudioProcessorEditor& owner,
                                     Morvex3AudioProcessor& processor, XModClipboard& xmodClipboard,
                                     KVJuce_UPB_AlertManager& alerts)
    : Morvex_GUI_Base(state, owner),
      focusedParamID(focusOf(xmodClipboard)),
      clipboard(xmodClipboard),
      patchManager(*processor.getPatchManager()),
      lfoPanel(state, owner, focusedParamID),
      adsrPanel(state, owner, focusedParamID),
      processorData(processor.getProcessorData()),
      alertManager(alerts)
{
    lockOverlay.alpha = 0.4f;
    lockOverlay.cornerRadius = 33.0f;
    addAndMakeVisible(lfoPanel);
    addAndMakeVisible(adsrPanel);
    initialiseImageButton(copyButton, [this] { copyClicked(); });
    initialiseImageButton(pasteButton, [this] { clipboard.paste(); });
    initialiseImageButton(clearButton, [this] { clearButtonClicked(); });
    if (! patchManager.containsListener(this))
        patchManager.addListener(this);
    // Last, so it lies above everything it covers.
    addChildComponent(lockOverlay);
    // JUCE keeps listeners per ValueTree object, not per shared data, so this registers on the
    // processor's own object through the reference. A local copy would miss the redirect sent when
    // that object is assigned another tree.
    processorData.addListener(this);
}

Morvex_XMod_Panel::~Morvex_XMod_Panel()
{
    patchManager.removeListener(this);
    processorData.removeListener(this);
}

void Morvex_XMod_Panel::initialiseImageButton(juce::ImageButton& button, std::function<void()> callback)
{
    const auto image = Paths::fetchImage("MXS3-ORANGE-Button-dwn-43x43.png");
    // One picture serves all three button states until skinChanged supplies the skin's own.
    button.setImages(false, true, true, image, 1.0f, juce::Colours::transparentWhite, image, 1.0f,
                     juce::Colours::transparentWhite, image, 1.0f, juce::Colours::transparentWhite);
    button.onClick = std::move(callback);
    addAndMakeVisible(button);
}

void Morvex_XMod_Panel::setButtonImages(const juce::Image& normal, const juce::Image& down)
{
    for (auto* button : { &copyButton, &pasteButton, &clearButton })
        button->setImages(false, true, true, normal, 1.0f, juce::Colours::transparentWhite, normal, 1.0f,
                          juce::Colours::transparentWhite, down, 1.0f, juce::Colours::transparentWhite);
}

void Morvex_XMod_Panel::updateAttachments(juce::StringRef paramID)
{
    const juce::String id(paramID);
    if (id == focusedParamID || ! hasSubParameters(valueTreeState, id))
        return;
    // Must change before the panels update, as they are passed no ID and build their sub-parameter
    // names from the focus.
    focusedParamID = id;
    lfoPanel.updateAttachments();
    adsrPanel.updateAttachments();
    clipboard.setPasteTarget(focusedParamID);
    // The overlay was laid for the old focus; it returns when a lock covering the new one is
    // switched on.
    lockOverlay.setVisible(false);
}

void Morvex_XMod_Panel::resetDisplays()
{
    for (auto* readOut : { &lfoPanel.getReadOut(), &adsrPanel.getReadOut() })
    {
        readOut->restOn(focusedParamID + ParameterIDs::LfoDepth);
        readOut->timerCallback();
    }
}

void Morvex_XMod_Panel::copyClicked()
{
    XModEntries entries;
    // Blank entries first, so a slot nobody writes has an empty ID.
    entries.fill({ juce::String(), 0.0f });
    // The inner call runs first: the LFO fills slots 0 to 6 and returns 7, where the envelope
    // starts and fills up to 13.
    adsrPanel.writeStateToClipboard(entries, lfoPanel.writeStateToClipboard(entries, 0));
    clipboard.storeEntries(entries);
}

// A locked parameter refuses the default; its listeners hear the value it kept, so the
// parameter state's copy stays true to it.
void Morvex_XMod_Panel::resetToDefault(juce::RangedAudioParameter& parameter)
{
    parameter.setValue(parameter.getDefaultValue());
    parameter.sendValueChangedMessageToListeners(parameter.getValue());
}

void Morvex_XMod_Panel::clearButtonClicked()
{
    const bool command = RealtimeModifiers::get().isCommandDown();
    // Opens a new undo step, so the clearing does not merge with the edit before it.
    if (auto* undo = valueTreeState.undoManager)
        undo->beginNewTransaction();
    if (! command)
    {
        for (const auto* suffix : ParameterIDs::XModParamSuffixArray)
            if (auto* sub = valueTreeState.getParameter(focusedParamID + *suffix))
                resetToDefault(*sub);
        return;
    }
    // The answer comes later through a callback, and the panel may have been closed by then; the
    // safe pointer turns null in that case.
    juce::Component::SafePointer<Morvex_XMod_Panel> panel(this);
    alertManager.createAndShowAlert(
        [panel](int button) {
            if (panel != nullptr && button == 0)
                panel->resetAllSubParameters();
        },
        "Clear All X-Modulation",
        "Pressing Yes will clear all X-Modulation for every parameter. \n\nAre you sure you want to do this?",
        &alertLookAndFeel, "Yes", "Cancel", {}, false, false);
}

void Morvex_XMod_Panel::resetAllSubParameters()
{
    for (const auto& child : valueTreeState.state)
    {
        // A child with no matching parameter gives null, which fails the cast and is skipped. The
        // cast also spares the main parameters, so only modulation is reset.
        auto* parameter = valueTreeState.getParameter(child.getProperty("id").toString());
        if (dynamic_cast<ModulatorParameterBase*>(parameter) != nullptr)
            resetToDefault(*parameter);
    }
    resetDisplays();
}

void Morvex_XMod_Panel::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    const auto lock = lockIndexOf(property);
    // The switch is read here, on the calling thread, and only for a lock. Any other property goes
    // on as -1, which hides the overlay.
    handOver({ lock, lock >= 0 && static_cast<bool>(tree[property]) });
}

// A restored host state replaces the whole tree: as for any property but a lock.
void Morvex_XMod_Panel::valueTreeRedirected(juce::ValueTree&)
{
    handOver({});
}

void Morvex_XMod_Panel::handOver(OverlayChange change)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // Drops a change still waiting from another thread, which would otherwise be delivered
        // later and undo this newer one.
        cancelPending();
        applyOverlayChange(change);
        return;
    }
    // Lock and switch share one integer so that they cannot be read half changed: lock 1 switched
    // on is 3, switched off 2. A later change overwrites an undelivered one, and the store comes
    // before markPending so that the delivery finds it.
    pendingChange.store(change.lock < 0 ? -1 : change.lock * 2 + (change.on ? 1 : 0));
    markPending();
}

void Morvex_XMod_Panel::deliver()
{
    const auto packed = pendingChange.load();
    // Undoes the packing: 3 gives lock 1 and on, 2 gives lock 1 and off.
    applyOverlayChange(packed < 0 ? OverlayChange {} : OverlayChange { packed / 2, (packed % 2) == 1 });
}

void Morvex_XMod_Panel::applyOverlayChange(OverlayChange change)
{
    if (change.lock < 0)
        lockOverlay.setVisible(false);
    else if (locks()[static_cast<size_t>(change.lock)].ids.contains(focusedParamID))
        lockOverlay.setVisible(change.on);
}

void Morvex_XMod_Panel::skinChanged(StyleSheet2::Skin skin)
{
    setButtonImages(styleSheet.getXModCopyPasteButtonUp(), styleSheet.getXModCopyPasteButtonDown());
    // Indexed by skin, so the range check must stand before the lookup; a skin outside it keeps
    // the present corners.
    constexpr float corners[] = { 0.0f, 33.0f, 0.0f };
    if (skin >= StyleSheet2::MKI && skin <= StyleSheet2::MKIII)
    {
        lockOverlay.cornerRadius = corners[static_cast<int>(skin)];
        lockOverlay.repaint();
    }
}

void Morvex_XMod_Panel::resized()
{
    placeOnCanvas(*this, editor, lfoPanel, Layout::lfoPanel);
    placeOnCanvas(*this, editor, adsrPanel, Layout::envPanel);
    placeOnCanvas(*this, editor, copyButton, Layout::copy);
    placeOnCanvas(*this, editor, pasteButton, Layout::paste);
    placeOnCanvas(*this, editor, clearButton, Layout::clear);
    // Placed even while hidden, so it already fits when a lock shows it.
    placeOnCanvas(*this, editor, lockOverlay, Layout::overlay);
}
