/*
 * Runs the application's window inside the test process on a simulated 1280 x 800 display and
 * checks that extending, corner dragging and restoring a stored position keep it within the usable
 * area. The display is simulated by replacing the list held by JUCE's desktop, so it has to be in
 * place before a window is created and outlive it. Fixture cases first place the window, then act
 * on it and let the message loop run before they compare bounds.
 */
#include "engine/parameters/StateNodes.h"
#include "gui/editor/Morvex3AudioProcessorEditor.h"
#include "standalone/PluginStandaloneWindow.h"
#include "tests/gui/harness/HeldKeys.h"
#include "tests/gui/harness/Mouse.h"
#include "tests/standalone/NullAudioDevice.h"
#include "tools/snapshot/DisplayErrors.h"
#include "tools/snapshot/ScratchDataFolders.h"
#include "tools/snapshot/StandaloneStage.h"

#include <gtest/gtest.h>

namespace
{
namespace Nodes = Constants::StateNodes;

/** One small display in place of the virtual display's: 1280 x 800, a 30-pixel panel at its top. */
class SmallDisplay
{
public:
    // The real list is copied before the body changes it, and the destructor puts it back for
    // later tests.
    SmallDisplay() : saved (list().displays)
    {
        // Starts from a real display so that its scale and other fields stay plausible; only the
        // areas and the main flag change.
        auto display = saved.getFirst();
        display.totalArea = { 0, 0, 1280, 800 };
        display.userArea = userArea;
        display.isMain = true;
        list().displays = { display };
    }

    ~SmallDisplay() { list().displays = saved; }

    // Covers y from 30 to 800. The constructor body reads it, which works because members are
    // initialised before the body runs.
    const juce::Rectangle<int> userArea { 0, 30, 1280, 770 };

private:
    // The desktop offers its displays only as const, so the cast is what makes the list
    // replaceable.
    static juce::Displays& list() { return const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays()); }

    juce::Array<juce::Displays::Display> saved;
};

/** The application's window on the small display, placed where a case puts it. */
class WindowOnScreen : public ::testing::Test
{
protected:
    juce::PluginStandaloneWindow& window() { return stage.getWindow(); }
    Morvex3AudioProcessorEditor& editor() { return stage.getEditor(); }

    // Gives the message loop 20 ms to deliver queued work, such as resizes and repaints, before a
    // case looks at the result.
    void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

    /** The window's editor at a width, its window's top-left at a point. */
    void place (int editorWidth, juce::Point<int> topLeft)
    {
        const auto ratio = editor().getConstrainer()->getFixedAspectRatio();
        // The ratio is width over height: on a 2607 x 1652 canvas, a width of 800 gives a height
        // of 507.
        editor().setSize (editorWidth, juce::roundToInt (editorWidth / ratio));
        window().setTopLeftPosition (topLeft);
        pump();
    }

    /** EXTEND as the keyboard gives it: Ctrl+X with the focus in the editor. */
    void pressExtend()
    {
        // The peer passes a key press to the component with the focus, so the focus has to be set
        // first.
        editor().getRootComponent().grabKeyboardFocus();
        window().getPeer()->handleKeyPress (juce::KeyPress ('x', juce::ModifierKeys::commandModifier, 'x'));
        pump();
    }

    void expectWholeWindowInside()
    {
        EXPECT_TRUE (display.userArea.contains (window().getScreenBounds()))
            << window().getScreenBounds().toString() << " outside " << display.userArea.toString();
    }

    void expectViewRatio (double canvasHeight)
    {
        // At width 800, a canvas height of 2052 calls for about 629.7 pixels; the tolerance of 1.5
        // absorbs rounding to whole pixels.
        EXPECT_NEAR (editor().getHeight(), editor().getWidth() * canvasHeight / 2607.0, 1.5)
            << editor().getBounds().toString();
    }

    // Declared before stage, so the window is created on the small display and destroyed before
    // the real list returns.
    SmallDisplay display;
    StandaloneStage stage { juce::File (MORVEX_BUILT_ARCHIVE), std::make_unique<NullAudioDeviceType>() };
};
} // namespace

TEST_F (WindowOnScreen, ExtendingNearTheBottomMovesTheWindowUpAndKeepsItsSize)
{
    place (800, { 200, 400 });
    // The shortcut toggles, so the case is meaningful only if the view starts collapsed.
    ASSERT_FALSE ((bool) stage.settings()[Nodes::ExtendMode]);

    pressExtend();

    ASSERT_TRUE ((bool) stage.settings()[Nodes::ExtendMode]);
    expectWholeWindowInside();
    EXPECT_EQ (editor().getWidth(), 800) << "shrunk although moving up was enough";
    expectViewRatio (2052.0);
    EXPECT_EQ (window().getX(), 200);
}

TEST_F (WindowOnScreen, ExtendingATallWindowTakesTheLargestSizeOfItsRatioThatFits)
{
    // Collapsed, this width needs about 751 pixels of height; extended it would need about 933,
    // more than the 770 available, so moving alone cannot help.
    place (1185, { 40, 30 });

    pressExtend();

    expectWholeWindowInside();
    expectViewRatio (2052.0);
    const auto frame = window().getHeight() - editor().getHeight();
    // Together with the check that the window is inside, this bounds the size from both sides:
    // with 20 pixels of frame, the editor must be at least 748 high.
    EXPECT_GE (editor().getHeight(), display.userArea.getHeight() - frame - 2) << "smaller than what fits";

    // Collapsing again keeps the window on the display.
    pressExtend();
    expectWholeWindowInside();
    expectViewRatio (1652.0);
}

TEST_F (WindowOnScreen, TheResizeCornerNeverGrowsTheWindowPastTheUserArea)
{
    place (700, { 300, 200 });
    auto* corner = editor().getChildComponent (editor().getNumChildComponents() - 1);
    for (auto* child : editor().getChildren())
        if (dynamic_cast<juce::ResizableCornerComponent*> (child) != nullptr)
            corner = child;
    ASSERT_NE (dynamic_cast<juce::ResizableCornerComponent*> (corner), nullptr);

    HeldKeys keys;
    Mouse mouse { keys };
    // The drag is sent to the window, so the corner's centre is converted to window coordinates.
    const auto from = window().getLocalPoint (corner, corner->getLocalBounds().getCentre()).toFloat();
    // Unlimited, 700 plus 900 would make the editor 1600 wide on a 1280 display, so the limit has
    // to take effect.
    mouse.drag (window(), from, from + juce::Point<float> (900.0f, 900.0f));
    pump();

    expectWholeWindowInside();
    expectViewRatio (1652.0);
    EXPECT_GT (editor().getWidth(), 700) << "the drag did not resize at all";
    EXPECT_EQ (window().getPosition(), juce::Point<int> (300, 200)) << "a corner drag moves no window";
}

TEST (WindowOnScreenAtStart, AStoredPositionPartlyOffTheDisplayComesBackWholeOntoIt)
{
    SmallDisplay display;
    ScratchDataFolders scratch ("morvex-window-", juce::File (MORVEX_BUILT_ARCHIVE));
    tolerateDisplayErrors();
    juce::PropertiesFile settings (scratch.folder.getChildFile ("Morvex3.settings"), juce::PropertiesFile::Options());
    // The point itself is on the display but leaves only 80 x 40 pixels to its right and below.
    settings.setValue ("windowX", 1200);
    settings.setValue ("windowY", 760);

    // A process-wide value that JUCE code can query, so it is set before the window is built.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    // Declared last and so destroyed first, while the settings it points to still exist.
    juce::PluginStandaloneWindow window ("Morvex3", juce::Colours::black, &settings);

    EXPECT_TRUE (display.userArea.contains (window.getScreenBounds()))
        << window.getScreenBounds().toString() << " outside " << display.userArea.toString();
}
