/*
 * Checks which size the editor takes and stores, and how a skin reaches the shared look and feel,
 * the GUI bases and the drawn buttons. The tests drive the editor mostly through the settings
 * tree: what is set before the first call of editor() acts as a stored setting, what is set later
 * as a live change. Colours are read from the default LookAndFeel or counted as pixels in
 * component snapshots.
 */
#include "gui/editor/ButtonColours.h"
#include "gui/toolkit/ComponentTree.h"
#include "tests/gui/editor/EditorRig.h"

namespace
{
namespace Nodes = Constants::StateNodes;

// Counts the writes of "width" and "height".
struct SizeWrites : juce::ValueTree::Listener
{
    // JUCE calls this only when a value really changes, so setting a size that is already stored
    // adds nothing to the count.
    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier& p) override
    {
        if (p.toString() == "width" || p.toString() == "height")
            ++count;
    }
    int count = 0;
};

// The default LookAndFeel is shared by the whole process, so a colour set by one skin stays until
// something sets it again.
juce::Colour lafColour(int id) { return juce::LookAndFeel::getDefaultLookAndFeel().findColour(id); }

std::vector<StyleSheet2::Skin> skinsOfEveryBase(juce::Component& editor)
{
    // The skins are copied at the moment of the call, so the list has to be collected again after
    // each change of skin.
    std::vector<StyleSheet2::Skin> skins;
    callOnAllChildren<Morvex_GUI_Base>(editor, [&skins](Morvex_GUI_Base* b) { skins.push_back(b->styleSheet.skin); });
    return skins;
}

// How many pixels of an image have exactly this colour.
int pixelsOf(const juce::Image& image, juce::Colour colour)
{
    // Blended pixels along a smooth edge do not match an exact colour, so the callers ask only for
    // a count above zero.
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            n += image.getPixelAt(x, y) == colour ? 1 : 0;
    return n;
}
} // namespace

TEST(EditorSize, DefaultsShowTheCollapsedCanvasAtItsScaleAndAFullWidthShowsItOneToOne)
{
    EditorRig rig;
    auto& editor = rig.editor();
    // The height follows from the collapsed canvas of 2607 x 1652: 1185 * 1652 / 2607 = 750.9,
    // shown as 751.
    EXPECT_EQ(editor.getWidth(), 1185);
    EXPECT_EQ(editor.getHeight(), 751);
    EXPECT_FLOAT_EQ(editor.getCanvasTransform().mat00, 1185.0f / 2607.0f);
    EXPECT_FLOAT_EQ(editor.getCanvasTransform().mat11, 1185.0f / 2607.0f);
    // The root keeps the extended height of 2052 even when collapsed; at this scale the editor's
    // 751 pixels show only its upper 1652.
    EXPECT_EQ(rig.root().getBounds(), juce::Rectangle<int>(0, 0, 2607, 2052));

    editor.setSize(2607, 1652);
    EXPECT_FLOAT_EQ(editor.getCanvasTransform().mat00, 1.0f);
    EXPECT_EQ((int) rig.settings()["width"], 2607);
    EXPECT_EQ((int) rig.settings()["height"], 1652);
}

TEST(EditorSize, ConstructionWritesNoSizeAndEveryLaterResizeWritesBoth)
{
    EditorRig rig;
    SizeWrites writes;
    // The listener has to be in place before editor() is first called, as that call builds the
    // editor and would otherwise write unseen.
    rig.settings().addListener(&writes);
    rig.editor();
    EXPECT_EQ(writes.count, 0);

    // Both numbers differ from the 1185 x 751 held before, so one resize notifies twice, once for
    // each property.
    rig.editor().setSize(900, 570);
    EXPECT_EQ(writes.count, 2);
    EXPECT_EQ((int) rig.settings()["width"], 900);
    EXPECT_EQ((int) rig.settings()["height"], 570);
    // The counter is destroyed before the rig, so it must leave the tree first or the tree would
    // keep a dangling pointer.
    rig.settings().removeListener(&writes);
}

// A size stored off the view's ratio (an older settings file kept 592 x 375 at least, so a
// smaller window came back taller than its view) is fitted to the ratio; one on it is kept.
TEST(EditorSize, AStoredSizeOffTheViewsRatioOrLimitsIsFittedAtStart)
{
    struct Case
    {
        bool extended;
        int width, height;
        bool keptAsStored;
    };
    // 1186 x 751 lies within a pixel of the collapsed ratio (1186 * 1652 / 2607 = 751.5), while
    // 1185 x 900 is far off it. Extended, a width of 1185 calls for a height of 933, so 751 is too
    // low there. A row marked false is held only to the ratio and the least height.
    const Case cases[] {
        { false, 1185, 751, true },  { false, 423, 268, true },  { false, 1186, 751, true },
        { false, 592, 375, false },  { false, 1185, 900, false }, { true, 422, 332, true },
        { true, 1185, 751, false },  { true, 1300, 1023, true },
        { true, 1500, 1181, false }, // taller than 97 % of the display
    };
    for (const auto& c : cases)
    {
        EditorRig rig({ 2, c.extended, true });
        // The size must be in the settings before editor() builds the editor, or it would not
        // count as a stored one.
        rig.settings().setProperty("width", c.width, nullptr);
        rig.settings().setProperty("height", c.height, nullptr);
        auto& editor = rig.editor();
        const auto ratio = c.extended ? 2607.0 / 2052.0 : 2607.0 / 1652.0;
        SCOPED_TRACE(juce::String(c.width) + " x " + juce::String(c.height) + (c.extended ? " extended" : " collapsed"));
        if (c.keptAsStored)
        {
            EXPECT_EQ(editor.getWidth(), c.width);
            EXPECT_EQ(editor.getHeight(), c.height);
        }
        EXPECT_NEAR(editor.getWidth() / ratio, editor.getHeight(), 1.0);
        EXPECT_GE(editor.getHeight(), c.extended ? 322 : 268);
    }
}

TEST(EditorSkins, EachSkinSetsTheSharedColoursAndReachesEveryGUIBase)
{
    struct Case
    {
        int skin;
        juce::uint32 label, buttonText, popupHighlight, extendLabel, onBackdrop;
    };
    // The cog and the extend triangle lie on the backdrop and take its contrasting colour.
    const Case cases[] {
        { 0, 0xffb8d7db, 0xffd1d1cc, 0xff808080, 0xff5a5a59, 0xff3a3d40 },
        { 1, 0xffff0000, 0xff998a46, 0xff7a6f39, 0xff998a46, 0xff998a46 },
        { 2, 0xffff0000, 0xfffe5000, 0xfffe5000, 0xffc9c9c9, 0xff1f201f },
    };
    // The rig starts in skin 0, so the first row covers the look the editor is built with and the
    // other two a change while it is open.
    EditorRig rig({ 0, false, true });
    auto& editor = rig.editor();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.skin);
        rig.settings().setProperty(Nodes::EditorSkin, c.skin, nullptr);
        EXPECT_EQ(lafColour(juce::Label::textColourId).getARGB(), c.label);
        EXPECT_EQ(lafColour(juce::TextButton::textColourOffId).getARGB(), c.buttonText);
        EXPECT_EQ(lafColour(juce::PopupMenu::highlightedBackgroundColourId).getARGB(), c.popupHighlight);
        for (auto skin : skinsOfEveryBase(editor))
            EXPECT_EQ(skin, c.skin);

        auto& extend = rig.root().getExtendButton();
        const auto extendImage = extend.createComponentSnapshot(extend.getLocalBounds());
        EXPECT_GT(pixelsOf(extendImage, juce::Colour(c.onBackdrop)), 0) << "extend button in the backdrop's contrast colour";
        EXPECT_EQ(rig.root().getExtendLabelArea(), juce::Rectangle<int>(2452, 5, 100, 20));
        EXPECT_EQ(rig.root().styleSheet.getLabelTextColour().getARGB(), c.extendLabel);

        auto& cog = rig.main().getSettingsButton();
        // Drawn at four times its size, the small cog has more pixels that are fully covered and
        // so keep the exact colour.
        EXPECT_GT(pixelsOf(cog.createComponentSnapshot(cog.getLocalBounds(), true, 4.0f), juce::Colour(c.onBackdrop)), 0);
        rig.mouse.press(cog, cog.getLocalBounds().toFloat().getCentre());
        // The snapshot has to fall between press and release, since the pressed colour shows only
        // while the button is held.
        EXPECT_GT(pixelsOf(cog.createComponentSnapshot(cog.getLocalBounds(), true, 4.0f), ButtonColours::pressedOnBackdrop(static_cast<StyleSheet2::Skin>(c.skin))), 0);
        rig.mouse.release(cog, cog.getLocalBounds().toFloat().getCentre());
        // The click opened the settings window over the cog; hidden, it lets the next press through.
        ASSERT_NE(rig.main().getSettingsWindow(), nullptr);
        rig.main().getSettingsWindow()->setVisible(false);
    }
}

TEST(EditorSkins, AnUnknownSkinChangesNoSharedColourYetReachesEveryBase)
{
    EditorRig rig({ 1, false, true });
    auto& editor = rig.editor();
    const auto label = lafColour(juce::Label::textColourId);
    const auto button = lafColour(juce::TextButton::textColourOffId);
    // The skins in use are 0 to 2. The value 3 goes straight to the editor, past the settings, and
    // the colours of skin 1 must survive it.
    editor.setNewSkin(static_cast<StyleSheet2::Skin>(3));
    EXPECT_EQ(lafColour(juce::Label::textColourId), label);
    EXPECT_EQ(lafColour(juce::TextButton::textColourOffId), button);
    for (auto skin : skinsOfEveryBase(editor))
        EXPECT_EQ(skin, 3);
    // The bases do take on the unknown skin, but there is no background image for it, so both
    // sections are left with an invalid one.
    EXPECT_FALSE(rig.main().getBackground().isValid());
    EXPECT_FALSE(rig.root().getFXSection().getBackground().isValid());
}

TEST(EditorSkins, MKIIBrowseAndSaveAreGoldAndDarkerWhilePressed)
{
    EditorRig rig({ 1, false, true });
    rig.editor();
    auto& bar = rig.main().getPresetBar();
    for (auto* button : { &bar.getLoadButton(), &bar.getSaveButton() })
    {
        const auto centre = button->getLocalBounds().toFloat().getCentre();
        EXPECT_GT(pixelsOf(button->createComponentSnapshot(button->getLocalBounds(), true, 3.0f), StyleSheet::Gold), 0);
        rig.mouse.press(*button, centre);
        EXPECT_GT(pixelsOf(button->createComponentSnapshot(button->getLocalBounds(), true, 3.0f), juce::Colour(0xff6d6232)), 0);
        rig.mouse.release(*button, centre);
        // The release completes a click, and a click on BROWSE opens the patch browser; it is
        // closed again before SAVE has its turn.
        rig.settings().setProperty(Nodes::PatchBrowserIsOpen, false, nullptr);
    }
}
