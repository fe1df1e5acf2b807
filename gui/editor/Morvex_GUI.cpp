/*
 * Holds the effects strip and the main section and switches between the extended and the collapsed
 * view. The buttons only flip a stored setting; the settings listener then calls settingChanged(),
 * which changes the view or the sliders' modifier keys. The view switch works on canvas
 * coordinates here but also sets the editor's size, ratio and limits, so it depends on the main
 * section having been laid out first. The root also links the sliders to the macro panel's state
 * tree and has to unlink them before its members are destroyed.
 */
#include "gui/editor/Morvex_GUI.h"

#include "engine/parameters/StateNodes.h"
#include "gui/editor/ButtonColours.h"
#include "gui/editor/ScreenFit.h"
#include "gui/toolkit/ComponentTree.h"
#include "processor/PluginProcessor.h"
#include "resources/ImageHandler.h"

namespace
{
namespace Nodes = Constants::StateNodes;
// Canvas height of the effects strip, and so the difference between the two views: 2052 extended,
// 1652 collapsed.
constexpr int fxHeight = 400;

// The largest editor: 97 % of the primary display's user area, the canvas without a display.
juce::Point<int> largestEditorSize()
{
    // A user area of 1920 x 1040 gives 1862 x 1008, the fractions being cut off.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return { static_cast<int>(0.97 * display->userArea.getWidth()),
                 static_cast<int>(0.97 * display->userArea.getHeight()) };
    return { 2607, 2052 };
}
} // namespace

// The main section is given the effects section's XMod panel, so the effects section has to be
// built first.
Morvex_GUI::Morvex_GUI(juce::AudioProcessorValueTreeState& parameters, Morvex3AudioProcessor& owner,
                       juce::AudioProcessorEditor& ownerEditor, std::shared_ptr<juce::ValueTree> settings)
    : Morvex_GUI_Base(parameters, ownerEditor),
      processor(owner),
      editor(ownerEditor),
      userSettings(std::move(settings)),
      fxSection(parameters, ownerEditor, owner, owner.getXModClipboard(), alertManager),
      mainSection(parameters, ownerEditor, owner, userSettings, fxSection.getXModPanel(), alertManager)
{
    maximumEditorSize = largestEditorSize();

    addAndMakeVisible(fxSection);
    addAndMakeVisible(mainSection);
    // Lets componentVisibilityChanged() hide the extend button while the browser is open.
    mainSection.getPatchBrowser().addComponentListener(this);
    addAndMakeVisible(extendButton);
    extendButton.setMouseClickGrabsKeyboardFocus(false);

    extendButton.onClick = [this] { toggleSetting(Nodes::ExtendMode); };
    fxSection.getCollapseButton().onClick = [this] { toggleSetting(Nodes::ExtendMode); };

    fxSection.setParameterDisplay(&mainSection.getParameterDisplay());
    addMacroGUIStateListeners();

    settingsListener.tree = userSettings.get();
    userSettings->addListener(&settingsListener);
    settingsListener.propertyChanged = [this](juce::ValueTree&, const juce::Identifier& property)
    { settingChanged(property); };
    // Stored values send no change notice, so each one is passed through the handler once. This
    // comes after the sections are built, because the modifier settings are written into their
    // sliders.
    for (int i = 0; i < userSettings->getNumProperties(); ++i)
        settingChanged(userSettings->getPropertyName(i));

    focusRememberedXModControl();

    // The sections above have fetched their images, so damage found in any of them shows here.
    if (Paths::Images->archiveMissing || ! Paths::Images->damagedEntries.isEmpty())
    {
        // Added last, so the panel lies over both sections.
        missingResourcePanel.setDamagedEntries(Paths::Images->damagedEntries);
        addAndMakeVisible(missingResourcePanel);
    }

    // The command keys reach the root wherever the user clicked inside it.
    setWantsKeyboardFocus(true);
}

Morvex_GUI::~Morvex_GUI()
{
    // The macro panel's tree goes before the panels declared ahead of it, whose sliders listen to it.
    removeMacroGUIStateListeners();
    // The browser outlives this destructor's body and must not call back into a root that is
    // already gone.
    mainSection.getPatchBrowser().removeComponentListener(this);
}

void Morvex_GUI::toggleSetting(const juce::Identifier& key)
{
    // Writing the setting is enough: the listener carries out the switch, so a change made
    // elsewhere takes the same path. A setting not yet stored reads as false and becomes true.
    userSettings->setProperty(key, ! static_cast<bool>((*userSettings)[key]), nullptr);
}

void Morvex_GUI::addMacroGUIStateListeners()
{
    auto& macroState = mainSection.getMacroPanel().getMacroGUIState();
    // A tree of another type is not connected, and the sliders' pointers stay as they were.
    if (! macroState.hasType("MacroGUIState"))
        return;
    forEachInitialisedSlider([&macroState](KVJuce_Slider* slider)
    {
        // Each slider keeps a plain pointer to the macro panel's tree, which is why
        // removeMacroGUIStateListeners() clears it again.
        slider->macroGUIState = &macroState;
        macroState.addListener(slider);
    });
}

void Morvex_GUI::removeMacroGUIStateListeners()
{
    auto& macroState = mainSection.getMacroPanel().getMacroGUIState();
    forEachInitialisedSlider([&macroState](KVJuce_Slider* slider)
    {
        macroState.removeListener(slider);
        slider->macroGUIState = nullptr;
    });
}

void Morvex_GUI::forEachInitialisedSlider(const std::function<void(KVJuce_Slider*)>& f)
{
    const auto visit = [&f](Morvex_GUI_Base* base)
    {
        for (auto* slider : base->initialisedSliders)
            f(slider);
    };
    // The root is a Morvex_GUI_Base with a slider list of its own, visited apart from those of its
    // children.
    visit(this);
    callOnAllChildren<Morvex_GUI_Base>(*this, visit);
}

void Morvex_GUI::settingChanged(const juce::Identifier& property)
{
    if (property == Nodes::ExtendMode)
        toggleFxSectionView(static_cast<bool>((*userSettings)[property]));
    else if (property == Nodes::MacroAmountModifier)
        setModifiers(static_cast<int>((*userSettings)[property]), &KVJuce_Slider::isMacroAdjustModifierDown);
    else if (property == Nodes::SteppedVCOTuneModifier)
        setModifiers(static_cast<int>((*userSettings)[property]), &KVJuce_Slider::isDiscreteAdjustModifierDown);
}

// The member pointer chooses which of a slider's two modifier tests is replaced, so one loop
// serves both settings. The number is the index stored by the settings box: 0 for Cmd/Ctrl, 1 for
// right-click, 2 for Alt.
void Morvex_GUI::setModifiers(int modifier, KVJuce_Slider::ModifierTest KVJuce_Slider::*test)
{
    callOnAllChildren<KVJuce_Slider>(*this, [modifier, test](KVJuce_Slider* slider)
    { KVJuce_Slider::setModifier(modifier, slider->*test); });
}

// Gives the XMod focus back to the control the clipboard remembers as its paste target. The slider
// is found by comparing its name with the parameter ID; without a target, or with a slider that
// cannot be modulated, the focus stays as it is.
void Morvex_GUI::focusRememberedXModControl()
{
    auto* target = processor.getXModClipboard().getPasteTarget();
    if (target == nullptr)
        return;
    const auto id = target->getParameterID();
    auto* slider = getChildComponentOfClassWithCondition<KVJuce_Slider>(
        *this, [&id](KVJuce_Slider* s) { return s->getName() == id; });
    if (slider == nullptr || ! slider->isModulatable)
        return;
    auto& display = mainSection.getParameterDisplay();
    // Only one control may show the focus, so the previous one is cleared and redrawn before the
    // new one is recorded.
    if (display.focusedControl != nullptr)
    {
        display.focusedControl->isXModFocused = false;
        display.focusedControl->repaint();
    }
    slider->isXModFocused = true;
    slider->repaint();
    display.focusedControl = slider;
}

void Morvex_GUI::resized()
{
    // With a height of 2052 the strip gets 400 and the main section 1652. These bounds must be in
    // place before toggleFxSectionView(), which works out the editor's size from the main section.
    const auto c = juce::jmin(getHeight(), fxHeight);
    fxSection.setBounds(0, 0, getWidth(), c);
    mainSection.setBounds(0, c, getWidth(), getHeight() - c);
    missingResourcePanel.setBounds(0, c, getWidth(), getHeight() - c);

    toggleFxSectionView(static_cast<bool>((*userSettings)[Nodes::ExtendMode]));

    juce::Rectangle<int> area;
    // The call above has just set the strip's visibility, which now tells the two views apart. On
    // the full canvas the alert area is 2401 x 1010 at 103, 521 when extended and 2277 x 1130 at
    // 165, 261 when collapsed.
    if (fxSection.isVisible())
    {
        const auto x = juce::roundToInt(0.05 * getHeight());
        const auto y = juce::roundToInt(0.2 * getWidth());
        area = { x, y, juce::jmax(0, getWidth() - 2 * x), juce::jmax(0, getHeight() - 2 * y) };
    }
    else
    {
        const auto x = juce::roundToInt(0.1 * mainSection.getHeight());
        const auto y = juce::roundToInt(0.1 * mainSection.getWidth());
        area = { x, y, juce::jmax(0, mainSection.getWidth() - 2 * x), juce::jmax(0, mainSection.getHeight() - 2 * y) };
    }
    alertManager.alertArea = area;
    for (auto& alert : alertManager.alerts)
        alert->setBounds(area);
}

// Shows or hides the effects strip and fits the editor to the result. The scale comes from the
// editor's present width, so a switch keeps the width, apart from rounding, and changes the
// height: an editor 2607 wide goes from 2052 high to 1652 and back.
void Morvex_GUI::toggleFxSectionView(bool extended)
{
    const auto s = static_cast<float>(editor.getWidth()) / 2607.0f;
    const auto scaled = [s](juce::Rectangle<int> r) { return r.transformedBy(juce::AffineTransform::scale(s)); };
    const auto setPanelShown = [this](bool shown)
    {
        callOnAllChildren<KVJuce_Slider>(*this, [shown](KVJuce_Slider* slider)
        {
            slider->isXModPanelShown = shown;
            slider->repaint();
        });
    };

    if (extended)
    {
        setPanelShown(true);
        // The main section's height never includes the strip, so 400 is added back: 1652 becomes
        // 2052, a ratio of about 1.27.
        const auto r = mainSection.getBounds().withHeight(mainSection.getHeight() + fxHeight);
        editor.getConstrainer()->setFixedAspectRatio(static_cast<double>(r.getWidth()) / r.getHeight());
        const auto size = scaled(r);
        editor.setSize(size.getWidth(), size.getHeight());

        const auto top = juce::jmin(getHeight(), fxHeight);
        missingResourcePanel.setBounds(getLocalBounds());
        fxSection.setBounds(0, 0, getWidth(), top);
        mainSection.setBounds(0, top, getWidth(), getHeight() - top);
        extendButton.setBounds(getWidth() - 45, fxHeight, 25, 25);
        for (auto& alert : alertManager.alerts)
            alert->setBounds(alertManager.alertArea);
        fxSection.setVisible(true);
        extendButton.setVisible(false);
        setEditorSizeLimits(422, 322);
    }
    else
    {
        fxSection.setVisible(false);
        extendButton.setVisible(true);
        setPanelShown(false);
        // The main section alone sets the ratio here, 2607 / 1652 or about 1.58. Its size is kept
        // and it moves up to the top, over the place of the hidden strip.
        const auto r = mainSection.getBounds();
        editor.getConstrainer()->setFixedAspectRatio(static_cast<double>(r.getWidth()) / r.getHeight());
        const auto size = scaled(r);
        editor.setSize(size.getWidth(), size.getHeight());

        mainSection.setBounds(0, 0, r.getWidth(), r.getHeight());
        missingResourcePanel.setBounds(mainSection.getBounds());
        extendButton.setBounds(r.getWidth() - 55, 0, 35, 35);
        for (auto& alert : alertManager.alerts)
            alert->setBounds(alertManager.alertArea);
        setEditorSizeLimits(423, 268);
    }
    // The browser hides the extend button while it is open.
    componentVisibilityChanged(mainSection.getPatchBrowser());
}

void Morvex_GUI::setEditorSizeLimits(int minimumWidth, int minimumHeight)
{
    // The minimum differs between the views, while the maximum was measured once in the
    // constructor.
    editor.getConstrainer()->setSizeLimits(minimumWidth, minimumHeight, maximumEditorSize.x, maximumEditorSize.y);
    // A view that grew past the bottom of the display moves up first and shrinks only if still too tall.
    ScreenFit::keepWindowOnScreen(editor);
}

void Morvex_GUI::componentVisibilityChanged(juce::Component& component)
{
    // In the extended view the button stays hidden whatever the browser does, as the strip has its
    // own collapse button.
    if (! fxSection.isVisible())
        extendButton.setVisible(! component.isVisible());
}

juce::Rectangle<int> Morvex_GUI::getExtendLabelArea() const
{
    // Ends at the button's left edge: with the button at 2552 in the collapsed view, the label
    // runs from 2452 to 2552.
    return { extendButton.getX() - 100, 5, 100, 20 };
}

bool Morvex_GUI::showsExtendLabel() const
{
    return ! fxSection.isVisible() && ! mainSection.getPatchBrowser().isVisible()
           && ! missingResourcePanel.isVisible();
}

// Drawn after the children because the main section covers this spot and would hide anything
// painted beneath it.
void Morvex_GUI::paintOverChildren(juce::Graphics& g)
{
    if (! showsExtendLabel())
        return;
    g.setColour(ButtonColours::onBackdrop(styleSheet.skin));
    g.setFont(juce::Font("Arial", 20.0f, juce::Font::plain));
    g.drawFittedText("EXTEND", getExtendLabelArea(), juce::Justification::centredRight, 1);
}

void Morvex_GUI::skinChanged(StyleSheet2::Skin skin)
{
    ButtonColours::applyBackdropColours(extendButton, skin);
}
