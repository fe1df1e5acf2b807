/*
 * Builds the preset bar in two steps: the constructor creates the buttons with empty click
 * handlers, and initialiseNavButtons() connects them once a browser exists. "BROWSE" and "SAVE"
 * don't show or hide the browser themselves; they write the open flag to the user settings and
 * tell the browser which page to show. The layout is given in editor coordinates and converted to
 * the bar's own, and skinChanged() sets the final colours.
 */
#include "gui/editor/Morvex_Preset_Component.h"

#include "browser/shell/KVJuce_UniversalPatchBrowser.h"
#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/RealtimeModifiers.h"
#include "processor/PluginProcessor.h"

namespace
{
namespace Nodes = Constants::StateNodes;

// A property that was never set reads as false, which counts as the load page.
bool saveMenuVisible(KVJuce_UniversalPatchBrowser& browser)
{
    return static_cast<bool>(browser.getGUIProperties()["saveMenuVisible"]);
}

void setBrowserOpen(std::shared_ptr<juce::ValueTree>& settings, bool open)
{
    // Null or invalid settings make this a no-op. The null undo manager keeps opening and closing
    // the browser out of the undo history.
    if (settings != nullptr && settings->isValid())
        settings->setProperty(Nodes::PatchBrowserIsOpen, open, nullptr);
}
} // namespace

Morvex_Preset_Component::Morvex_Preset_Component(juce::AudioProcessorValueTreeState& parameters,
                                                 juce::AudioProcessorEditor& editor, Morvex3AudioProcessor& owner)
    : Morvex_GUI_Base(parameters, editor), processor(owner), parameterDisplay(parameters, owner)
{
    initialiseButton(loadButton, "loadPresetButton", "BROWSE", {});
    initialiseButton(saveButton, "savePresetButton", "SAVE", {});
    initialiseButton(previousButton, "prevPresetButton", "<", {});
    initialiseButton(nextButton, "nextPresetButton", ">", {});

    // Redraws the next button's triangle to point down within the same area: top left, middle of
    // the bottom edge, top right.
    const auto area = nextButton.triangleArea;
    juce::Path down;
    down.startNewSubPath(area.getX(), area.getY());
    down.lineTo(area.getX() + area.getWidth() / 2.0f, area.getBottom());
    down.lineTo(area.getRight(), area.getY());
    down.closeSubPath();
    nextButton.setShape(down, true, true, false);

    addAndMakeVisible(parameterDisplay);
}

// An empty onClick is allowed, since JUCE calls the handler only when one is set.
void Morvex_Preset_Component::initialiseButton(juce::Button& button, juce::String name, juce::String text,
                                               std::function<void()> onClick)
{
    button.setButtonText(text);
    button.setConnectedEdges(juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    button.setColour(juce::TextButton::buttonColourId, juce::Colour(0x00ffffff));
    button.setName(name);
    button.onClick = std::move(onClick);
    addAndMakeVisible(button);
}

// The handlers keep a reference to the browser, so it must outlive this bar's clicks, and their
// own shared pointer to the settings. They are mutable because setBrowserOpen() takes that pointer
// by non-const reference.
void Morvex_Preset_Component::initialiseNavButtons(KVJuce_UniversalPatchBrowser& browser,
                                                   std::shared_ptr<juce::ValueTree>& userSettings)
{
    loadButton.onClick = [&browser, settings = userSettings]() mutable
    {
        // Three cases: open on the save page switches to the load page and stays open, open on the
        // load page closes, and closed opens on the load page.
        if (browser.isVisible() && saveMenuVisible(browser))
        {
            browser.showLoadMenu();
            return;
        }
        setBrowserOpen(settings, ! browser.isVisible());
        browser.showLoadMenu();
    };
    saveButton.onClick = [&browser, settings = userSettings]() mutable
    {
        // Tested first, so a quick save works whether the browser is open or closed and leaves the
        // open flag alone.
        if (RealtimeModifiers::get().isCommandDown())
        {
            browser.doQuickSave();
            return;
        }
        if (browser.isVisible() && ! saveMenuVisible(browser))
        {
            browser.showSaveMenu();
            return;
        }
        setBrowserOpen(settings, ! browser.isVisible());
        browser.showSaveMenu();
    };

    // These colours last until skinChanged() replaces them, so calling this method after a skin
    // change would bring the dimmed look back.
    const auto dimmed = juce::Colours::white.darker(0.4f);
    for (auto* triangle : { &nextButton, &previousButton })
        triangle->setColours(dimmed, dimmed, juce::Colours::grey);
    nextButton.onClick = [&browser] { browser.getPatchList().selectNext(false); };
    previousButton.onClick = [&browser] { browser.getPatchList().selectPrev(false); };
}

void Morvex_Preset_Component::resized()
{
    // Subtracts the bar's position in the editor: with the bar at (700, 1500), a canvas point of
    // (767, 1526) becomes (67, 26).
    const auto toBar = [this](juce::Rectangle<int> canvas) { return getLocalArea(&editor, canvas); };
    // Insets the arrows by 4 at each side and 5 at top and bottom, so 66 by 27 becomes 58 by 17.
    // The lower limit of 0 stops a tiny area from getting a negative size.
    const auto reduced = [](juce::Rectangle<int> r)
    { return juce::Rectangle<int>(r.getX() + 4, r.getY() + 5, juce::jmax(0, r.getWidth() - 8), juce::jmax(0, r.getHeight() - 10)); };

    loadButton.setBounds(toBar({ 767, 1526, 92, 67 }));
    parameterDisplay.setBounds(toBar({ 876, 1526, 800, 67 }));
    previousButton.setBounds(reduced(toBar({ 1717, 1532, 66, 27 })));
    nextButton.setBounds(reduced(toBar({ 1717, 1561, 66, 27 })));
    saveButton.setBounds(toBar({ 1778, 1526, 67, 67 }));
}

void Morvex_Preset_Component::skinChanged(StyleSheet2::Skin skin)
{
    juce::Colour c;
    if (skin == StyleSheet2::MKI || skin == StyleSheet2::MKIII)
        c = juce::Colours::lightgrey.brighter(0.4f);
    else if (skin == StyleSheet2::MKII)
        c = StyleSheet::Gold;
    for (auto* triangle : { &nextButton, &previousButton })
        triangle->setColours(c, c, c.darker(0.4f));
    loadButton.textColour = c;
    saveButton.textColour = c;
    // textColour is a plain field, so setting it redraws nothing by itself.
    repaint();
}

void Morvex_Preset_Component::NavButton::paintButton(juce::Graphics& g, bool, bool down)
{
    // Leaves 25 above and below the text: a height of 67 gives a 17-high line from 25 to 42. At 50
    // or less the text height is 0 rather than negative.
    const auto textHeight = juce::jmax(0.0f, static_cast<float>(getHeight()) - 50.0f);
    const juce::Rectangle<float> area(0.0f, 25.0f, static_cast<float>(juce::jmax(0, getWidth())), textHeight);
    g.setFont(juce::Font("Arial", textHeight, juce::Font::plain));
    g.setColour(down ? textColour.darker(0.4f) : textColour);
    g.drawText(getButtonText(), area, juce::Justification::centred, true);
}
