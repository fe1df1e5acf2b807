/*
 * Checks the editor with and without its image archive. Without it, a panel covers the canvas,
 * follows the view switch and offers a button that opens the support page; with it, the panel is
 * not even added to the root. The last test watches the paths fetched while the editor opens and
 * changes skins, and collects those the archive does not hold.
 */
#include "gui/editor/WebPages.h"
#include "resources/ImageFetch.h"
#include "tests/gui/editor/EditorRig.h"

namespace
{
namespace Nodes = Constants::StateNodes;
using R = juce::Rectangle<int>;

// Samples half way across and a fifth of the way down, not the middle: for a button of 783 by 165
// that is pixel (391, 33).
juce::Colour centreOf(juce::Component& c)
{
    const auto image = c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
    return image.getPixelAt(image.getWidth() / 2, image.getHeight() / 5);
}
} // namespace

TEST(MissingArchive, ThePanelCoversTheVisibleCanvasWithItsSupportButton)
{
    struct View
    {
        bool extended;
        R panel, support;
    };
    EditorRig rig({ 2, false, false });
    rig.editor();
    auto& panel = rig.root().getMissingResourcePanel();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_EQ(rig.root().getChildComponent(rig.root().getNumChildComponents() - 1), &panel) << "topmost";
    // The button is centred, 912 + 783 + 912 = 2607. Its top and height work out at 55% and 10% of
    // the panel height, cut to whole units: 908 and 165 of 1652, 1128 and 205 of 2052.
    for (const auto& v : { View { false, { 0, 0, 2607, 1652 }, { 912, 908, 783, 165 } },
                           View { true, { 0, 0, 2607, 2052 }, { 912, 1128, 783, 205 } } })
    {
        rig.settings().setProperty(Nodes::ExtendMode, v.extended, nullptr);
        EXPECT_EQ(panel.getBounds(), v.panel);
        EXPECT_EQ(panel.getSupportButton().getBounds(), v.support);
        EXPECT_FALSE(rig.root().showsExtendLabel()) << "no EXTEND over the panel";
    }
    rig.settings().setProperty(Nodes::ExtendMode, false, nullptr);
    EXPECT_EQ(panel.getMessageBox().getHeight(), 495);
    EXPECT_FLOAT_EQ(panel.getMessageFontHeight(), 136.125f);
    EXPECT_FALSE(rig.main().getBackground().isValid());
}

TEST(MissingArchive, SupportShowsTheDownColourWhilePressedAndOpensTheSupportPage)
{
    juce::Array<juce::URL> opened;
    // Collects the page in opened, and has to be in place before the release below, which
    // completes the click.
    const WebPages::ScopedOpener opener([&opened](const juce::URL& page) { opened.add(page); });
    EditorRig rig({ 2, false, false });
    rig.editor();
    auto& button = rig.root().getMissingResourcePanel().getSupportButton();
    const auto centre = button.getLocalBounds().toFloat().getCentre();

    const auto idle = centreOf(button);
    rig.mouse.moveTo(button, centre);
    const auto over = centreOf(button);
    rig.mouse.press(button, centre);
    const auto down = centreOf(button);
    rig.mouse.release(button, centre);

    EXPECT_EQ(idle, StyleSheet::DarkGrey.darker(0.4f));
    EXPECT_EQ(over, StyleSheet::DarkGrey.withBrightness(0.2f));
    EXPECT_EQ(down, StyleSheet::DarkGrey.withBrightness(0.1f)) << "down wins over the pointer";
    ASSERT_EQ(opened.size(), 1);
    // Compared as text: the framework compares two URLs without post data through a null block.
    EXPECT_EQ(opened[0].toString(true), WebPages::support.toString(true));
}

TEST(MissingArchive, WithTheArchiveThePanelIsNeverShown)
{
    EditorRig rig;
    rig.editor();
    EXPECT_FALSE(rig.root().getMissingResourcePanel().isShowing());
    EXPECT_EQ(rig.root().getMissingResourcePanel().getParentComponent(), nullptr);
}

// Every image and file the editor asks for exists in the built archive, in every skin.
TEST(BuiltArchive, TheEditorFetchesNoPathTheArchiveLacks)
{
    for (int skin = 0; skin < 3; ++skin)
    {
        SCOPED_TRACE(skin);
        EditorRig rig({ skin, true, true });
        auto& archive = *Paths::Images->archive;
        juce::StringArray missing;
        int fetches = 0;
        // Set before the editor opens, so the fetches made while opening count too. The setter
        // puts the earlier hook back before the locals this one refers to are gone.
        const juce::ScopedValueSetter<std::function<void(const juce::String&)>> watch(
            Paths::onFetch, [&archive, &missing, &fetches](const juce::String& path)
            {
                ++fetches;
                if (! archive.PathExists(path))
                    missing.addIfNotAlreadyThere(path);
            });
        rig.editor();
        for (int other = 0; other < 3; ++other)
            rig.settings().setProperty(Nodes::EditorSkin, (skin + other) % 3, nullptr);
        // A hook that was not called would leave the missing list empty as well, so the count
        // shows that fetching took place.
        EXPECT_GT(fetches, 20);
        EXPECT_TRUE(missing.isEmpty()) << missing.joinIntoString(", ");
    }
}
