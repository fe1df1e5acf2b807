/*
 * Builds the plug-in's editor and scales it. The root component is laid out once at canvas size,
 * and a resize only changes the transform that draws it larger or smaller. Skin changes arrive
 * through a listener on the shared user settings, which passes the stored number to setNewSkin().
 * The constructor depends on its order: constrainer, canvas size, root layout, stored size, then
 * skin. Only after that does resized() begin to write sizes back to the settings.
 */
#include "gui/editor/Morvex3AudioProcessorEditor.h"

#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/ComponentTree.h"
#include "gui/toolkit/LargeImages.h"
#include "gui/toolkit/StyleSheetColours.h"
#include "processor/PluginProcessor.h"
#include "resources/ImageFetch.h"

#include <cmath>

namespace
{
namespace Nodes = Constants::StateNodes;
const juce::Identifier widthKey { "width" };
const juce::Identifier heightKey { "height" };

struct SkinColours
{
    juce::Colour label, buttonText, popupHighlight;
};

// Indexed by the skin number, so the rows must stay in the order MKI, MKII, MKIII. Skin 1, for
// example, gets red labels and gold button text.
const SkinColours skinColours[] {
    { StyleSheet::DuckEgg, juce::Colour(0xffd1d1cc), juce::Colours::grey },
    { juce::Colours::red, StyleSheet::Gold, StyleSheet::DarkGold },
    { juce::Colours::red, StyleSheet::Orange, StyleSheet::Orange },
};

// The editor's first fetch: the large images of its skin are decoded side by side before it, so
// the sections and looks find them decoded instead of decoding them one after another.
juce::Image firstImage(const juce::ValueTree& settings)
{
    LargeImages::prefetch(static_cast<StyleSheet2::Skin>(static_cast<int>(settings[Nodes::EditorSkin])));
    return Paths::fetchImage(LargeImages::editorBackground);
}
} // namespace

// Members are initialised in the order the class declares them: userSettings precedes background
// because firstImage() reads the skin from it, and background precedes root so that the decoding
// is started before the sections fetch their images.
Morvex3AudioProcessorEditor::Morvex3AudioProcessorEditor(Morvex3AudioProcessor& owner)
    : juce::AudioProcessorEditor(owner),
      processor(owner),
      parameters(owner.getValueTreeState()),
      userSettings(owner.getUserSettings()),
      background(firstImage(*userSettings)),
      root(parameters, owner, *this, userSettings)
{
    skinListener.tree = userSettings.get();
    userSettings->addListener(&skinListener);

    // Before the corner resizer is made, so that it drags through the same constrainer.
    setConstrainer(&sizeConstrainer);
    setResizable(true, true);
    if (background.isValid())
        getConstrainer()->setFixedAspectRatio(static_cast<double>(background.getWidth())
                                              / static_cast<double>(background.getHeight()));
    setSize(static_cast<int>(canvasWidth), static_cast<int>(canvasHeight));

    addAndMakeVisible(root);
    // Runs the root's resized(), which puts the current view's ratio and size limits on the
    // constrainer. applyStoredSize() tests against both, so it has to come later.
    root.setBounds(0, 0, static_cast<int>(canvasWidth), static_cast<int>(canvasHeight));

    applyStoredSize();

    commandManager.registerAllCommandsForTarget(&root);
    getTopLevelComponent()->addKeyListener(commandManager.getKeyMappings());

    skinListener.propertyChanged = [this](juce::ValueTree& tree, const juce::Identifier& property)
    {
        if (property == Nodes::EditorSkin)
            setNewSkin(static_cast<StyleSheet2::Skin>(static_cast<int>(tree[property])));
    };
    // The tree reports only changes, so the stored skin is applied once by calling the handler
    // directly.
    skinListener.propertyChanged(*userSettings, Nodes::EditorSkin);

    auto& lookAndFeel = getLookAndFeel();
    lookAndFeel.setColour(juce::PopupMenu::backgroundColourId, StyleSheet::DarkGrey);
    lookAndFeel.setColour(juce::PopupMenu::textColourId, juce::Colours::white);
    lookAndFeel.setColour(juce::PopupMenu::highlightedTextColourId, juce::Colours::white);
    lookAndFeel.setColour(juce::PopupMenu::headerTextColourId, juce::Colours::white);

    // Set any earlier, this would let the canvas-sized setSize() above overwrite the stored width
    // and height before they are read.
    initialised = true;
}

Morvex3AudioProcessorEditor::~Morvex3AudioProcessorEditor()
{
    if (auto* top = getTopLevelComponent())
        top->removeKeyListener(commandManager.getKeyMappings());
}

void Morvex3AudioProcessorEditor::applyStoredSize()
{
    const auto width = static_cast<int>((*userSettings)[widthKey]);
    const auto height = static_cast<int>((*userSettings)[heightKey]);
    setSize(width, height);

    auto* constrainer = getConstrainer();
    const auto ratio = constrainer->getFixedAspectRatio();
    // In the extended view the ratio is about 1.2705: a stored 1304 x 1026 passes, as the width
    // calls for 1026.4, while 1304 x 1030 is 3.6 off and is constrained. A ratio of 0 means none
    // is set and skips the division.
    const bool offRatio = ratio > 0.0 && std::abs(static_cast<double>(width) / ratio - height) > 1.0;
    // A width or height that was never stored reads as 0 and so falls below the minimum.
    const bool outsideLimits = width < constrainer->getMinimumWidth() || width > constrainer->getMaximumWidth()
                               || height < constrainer->getMinimumHeight()
                               || height > constrainer->getMaximumHeight();
    if (offRatio || outsideLimits)
        setBoundsConstrained(getBounds());
}

void Morvex3AudioProcessorEditor::resized()
{
    const auto s = static_cast<float>(getWidth()) / canvasWidth;
    transform = juce::AffineTransform::scale(s);
    root.setTransform(transform);
    root.getMainSection().getPatchBrowser().setEditorTransform(transform);
    callOnAllChildren<Morvex_GUI_Base>(*this, [this](Morvex_GUI_Base* base) { base->transformChanged(transform); });

    if (initialised)
    {
        userSettings->setProperty(widthKey, getWidth(), nullptr);
        userSettings->setProperty(heightKey, getHeight(), nullptr);
    }
}

void Morvex3AudioProcessorEditor::setNewSkin(StyleSheet2::Skin skin)
{
    // Guards the table index: a skin of 7 would leave the shared colours alone but still reach the
    // sections below.
    if (skin >= StyleSheet2::MKI && skin <= StyleSheet2::MKIII)
    {
        const auto& colours = skinColours[static_cast<int>(skin)];
        auto& lookAndFeel = getLookAndFeel();
        lookAndFeel.setColour(juce::Label::textColourId, colours.label);
        lookAndFeel.setColour(juce::TextButton::textColourOffId, colours.buttonText);
        lookAndFeel.setColour(juce::PopupMenu::highlightedBackgroundColourId, colours.popupHighlight);
    }
    // A skin shown for the first time brings backdrops of its own, decoded side by side here.
    LargeImages::prefetch(skin);
    callOnAllChildren<Morvex_GUI_Base>(*this, [skin](Morvex_GUI_Base* base) { base->applySkin(skin); });
}
