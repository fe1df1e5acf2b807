/*
 * Builds and lays out the synth panels, preset bar, settings button and patch browser, and ties
 * them to the shared user settings tree. The browser opens and closes through that tree: the
 * property is written, and the listener callback here shows or hides the component. The
 * constructor adds the panels before it walks the child tree to register the parameter read-out
 * with the sliders, and the destructor undoes this while both sides still exist. The settings
 * dialogue lives in a separate window that this section owns.
 */
#include "gui/editor/Morvex_Main_Section.h"

#include "engine/parameters/StateNodes.h"
#include "gui/editor/ButtonColours.h"
#include "gui/editor/KV_PluginSettingsDialogue.h"
#include "gui/toolkit/ComponentTree.h"
#include "gui/toolkit/LargeImages.h"
#include "gui/toolkit/Morvex_UPB_StyleSheet.h"
#include "patches/PatchIdentifiers.h"
#include "processor/PluginProcessor.h"
#include "resources/ImageFetch.h"

namespace
{
namespace Nodes = Constants::StateNodes;
namespace Patch = Constants::PatchIdentifiers;
} // namespace

// Members are built in the order the class declares them, so userSettings is filled from the moved
// argument before patchBrowser reads it; the argument itself is empty by then. The patch manager
// is dereferenced here and must exist already.
Morvex_Main_Section::Morvex_Main_Section(juce::AudioProcessorValueTreeState& parameters,
                                         juce::AudioProcessorEditor& ownerEditor, Morvex3AudioProcessor& owner,
                                         std::shared_ptr<juce::ValueTree> settings, Morvex_XMod_Panel& xmod,
                                         KVJuce_UPB_AlertManager& alertManager)
    : Morvex_GUI_Base(parameters, ownerEditor),
      processor(owner),
      userSettings(std::move(settings)),
      patchBrowser(*owner.getPatchManager(), std::make_unique<Morvex_UPB_StyleSheet>(userSettings)),
      subOscPanel(parameters, ownerEditor, xmod),
      vcoPanel1(0, parameters, ownerEditor, xmod),
      vcoPanel2(1, parameters, ownerEditor, xmod),
      sampleHoldPanel(parameters, ownerEditor, xmod),
      envelopePanel(parameters, ownerEditor, xmod),
      mixerFilterPanel(parameters, ownerEditor, xmod),
      globalStrip(parameters, ownerEditor, xmod, owner.getProcessorData()),
      presetBar(parameters, ownerEditor, owner),
      keyboardPanel(parameters, ownerEditor, xmod),
      macroPanel(parameters, ownerEditor, xmod, alertManager),
      xmodPanel(xmod),
      settingsButton(Paths::fetchSvgFile("cogglyph.svg"))
{
    background.setImage(Paths::fetchImage(LargeImages::mainSectionBackground(StyleSheet2::MKIII)));
    settingsButton.setColours(juce::Colours::yellow, juce::Colours::white);

    // Later children lie in front of earlier ones: patchBrowser comes last here to cover the
    // panels, and vcoPanel1 covers the strip of subOscPanel that reaches under it.
    for (auto* child : std::initializer_list<juce::Component*> { &sampleHoldPanel, &subOscPanel, &vcoPanel1, &vcoPanel2,
                                                                 &envelopePanel, &mixerFilterPanel, &globalStrip,
                                                                 &keyboardPanel, &macroPanel, &presetBar, &patchBrowser })
        addAndMakeVisible(child);

    presetBar.initialiseNavButtons(patchBrowser, userSettings);

    userSettings->addListener(this);
    // A listener hears only of later changes, so the stored browser state and font size are
    // applied by hand once.
    valueTreePropertyChanged(*userSettings, Nodes::PatchBrowserIsOpen);
    valueTreePropertyChanged(*userSettings, Nodes::UPBFontSize);

    patchBrowser.setOpaque(true);
    patchBrowser.getCloseButton().onClick = [this]
    { userSettings->setProperty(Nodes::PatchBrowserIsOpen, false, nullptr); };
    patchBrowser.getInitPatchButton().onClick = [this] { resetToInitPatch(); };

    auto& display = presetBar.parameterDisplay;
    callOnAllChildren<KVJuce_Slider>(*this, [&display](KVJuce_Slider* slider) { slider->addListener(&display); });

    addAndMakeVisible(settingsButton);
    settingsButton.onClick = [this] { showSettingsDialog(); };

    userSettings->addListener(&display);
}

Morvex_Main_Section::~Morvex_Main_Section()
{
    auto& display = presetBar.parameterDisplay;
    // The read-out sits in presetBar, which is destroyed before the panels declared ahead of it,
    // so their sliders must drop the pointer here. The settings tree is shared and can outlive
    // this section.
    callOnAllChildren<KVJuce_Slider>(*this, [&display](KVJuce_Slider* slider) { slider->removeListener(&display); });
    userSettings->removeListener(this);
    userSettings->removeListener(&display);
    settingsWindow = nullptr;
}

void Morvex_Main_Section::resetToInitPatch()
{
    auto& savePage = patchBrowser.getSavePage();
    savePage.clearTextBoxes();
    for (auto* picker : savePage.getTagPickers())
        picker->setToNoTag();

    auto edited = savePage.getEditedMetadata();
    if (edited.hasProperty(Patch::Alpha))
        edited.removeProperty(Patch::Alpha, nullptr);
    edited.setProperty(Patch::Favourite, "0", nullptr);

    for (auto* list : patchBrowser.getTagLists())
        list->setToValue(0, true, false);

    processor.getPatchManager()->mdlManager.selectPatch(Patch::Init.toString(), true);
    userSettings->setProperty(Nodes::PatchBrowserIsOpen, false, nullptr);
}

void Morvex_Main_Section::paint(juce::Graphics& g)
{
    background.draw(g, getWidth(), getHeight());
}

void Morvex_Main_Section::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto t = juce::jmin(h, 1125);
    // The rectangles passed in are in the editor's coordinates; getLocalArea() turns them into
    // this section's own, as it lies when resized() runs.
    const auto toSection = [this](juce::Rectangle<int> canvas) { return getLocalArea(&editor, canvas); };

    patchBrowser.setBounds(20, 0, w - 40, 1124);
    // At w = 2607 this panel is 422 wide while vcoPanel1 starts at 372, an overlap of 50. The jmin
    // calls keep each width within what is left of the section.
    subOscPanel.setBounds(0, 0, juce::jmin(w, static_cast<int>(50 + w / 7.0)), t);
    const auto c = static_cast<int>(w / 7.0);
    const auto a = juce::jmin(c, w);
    const auto b = juce::jmin(c, w - a);
    vcoPanel1.setBounds(a, 0, b, t);
    vcoPanel2.setBounds(a + b, 0, juce::jmin(c, w - a - b), t);
    sampleHoldPanel.setBounds(toSection({ 1110, 433, 355, 1065 }));
    envelopePanel.setBounds(toSection({ 2215, 431, 365, 1065 }));
    mixerFilterPanel.setBounds(toSection({ 1472, 431, 741, 1065 }));
    presetBar.setBounds(toSection({ 760, 1526, 1088, 68 }));
    settingsButton.setBounds(toSection({ 2510, 1540, 40, 40 }));

    // At w = 2607 the side margin m is 24, which leaves n = 2559: 332 for globalStrip, 400 for
    // macroPanel and the remaining 1827 for keyboardPanel. The middle width is a difference, so
    // rounding leaves no seam.
    const auto m = static_cast<int>(static_cast<float>(w) / 1400.0f * 13.0f);
    const auto x0 = juce::jmin(m, w);
    const auto n = juce::jmax(0, w - x0 - m);
    const auto g = juce::jmin(static_cast<int>(n * 0.13), n);
    const auto k = juce::jmin(static_cast<int>((n - g) * 0.18), n - g);
    // The gap takes at most what is left below the upper panels, so r never falls below zero: h =
    // 1150 gives t = 1125, gap = 25 and r = 0.
    const auto gap = juce::jmin(h - t, 73);
    const auto y = t + gap;
    const auto r = h - t - gap;
    globalStrip.setBounds(x0, y, g, r);
    keyboardPanel.setBounds(x0 + g, y, n - g - k, r);
    macroPanel.setBounds(x0 + n - k, y, k, r);
}

void Morvex_Main_Section::skinChanged(StyleSheet2::Skin skin)
{
    const auto* path = LargeImages::mainSectionBackground(skin);
    background.setImage(path != nullptr ? Paths::fetchImage(path) : juce::Image());
    settingsButton.setColours(ButtonColours::pressedOnBackdrop(skin), ButtonColours::onBackdrop(skin));
    repaint();
}

// Serves live changes and the two direct calls from the constructor. A stored font size of 3
// becomes 1.3 and 0 becomes 1.0; other properties are ignored.
void Morvex_Main_Section::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Nodes::PatchBrowserIsOpen)
        patchBrowser.setVisible(static_cast<bool>(tree[property]));
    else if (property == Nodes::UPBFontSize)
        patchBrowser.setFontSize(1.0f + static_cast<float>(tree[property]) * 0.1f);
}

void Morvex_Main_Section::showSettingsDialog()
{
    const juce::Point<int> dialogueSize { 600, 700 };
    auto dialogue = std::make_unique<KV_PluginSettingsDialogue>(userSettings, &processor);
    dialogue->setSize(dialogueSize.x, dialogueSize.y);

    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = juce::translate("Settings");
    // Read before release() below, after which dialogue is null.
    options.dialogBackgroundColour = dialogue->getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId);
    options.content.setOwned(dialogue.release());
    options.componentToCentreAround = nullptr;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = true;
    options.resizable = true;
    options.useBottomRightCornerResizer = false;

    // Not modal: closing only hides the window, which lives until the next opening or this section.
    settingsWindow.reset(options.create());
    // The framework sizes the window for its own title bar before it takes the native one, which
    // would leave the content larger than asked.
    settingsWindow->setContentComponentSize(dialogueSize.x, dialogueSize.y);
    // Runs after the content size is set, because it centres by the window's final width and
    // height.
    settingsWindow->centreAroundComponent(nullptr, settingsWindow->getWidth(), settingsWindow->getHeight());
    settingsWindow->setVisible(true);
}
