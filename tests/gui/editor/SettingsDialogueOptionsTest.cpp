// Outside the application's window (a test, another host) there is no device host to find: the
// settings dialogue opens from the cog all the same, with the options alone.
#include "gui/editor/KV_PluginSettingsDialogue.h"
#include "tests/gui/editor/EditorRig.h"

TEST(SettingsDialogueOptions, WithoutTheApplicationsWindowTheCogOpensTheOptionsAlone)
{
    EditorRig rig;
    rig.click(rig.main().getSettingsButton());

    auto* window = rig.main().getSettingsWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    auto* dialogue = dynamic_cast<KV_PluginSettingsDialogue*>(window->getContentComponent());
    ASSERT_NE(dialogue, nullptr);
    EXPECT_EQ(dialogue->getLocalBounds(), juce::Rectangle<int>(0, 0, 600, 700));

    auto& content = dialogue->getSettingsWindow();
    EXPECT_EQ(content.getAudioMidiWindow(), nullptr);
    EXPECT_EQ(content.getNumChildComponents(), 1) << "only the options";
    EXPECT_EQ(content.getHeight(), 8 * 36 + 12);
    auto& options = content.getOptions();
    EXPECT_EQ(options.getY(), 24);
    ASSERT_EQ(options.getNumChildComponents(), 16);
    const auto* last = options.getChildComponent(14);
    EXPECT_EQ(last->getBounds(), juce::Rectangle<int>(276, 7 * 36, 248, 24));
    EXPECT_LE(options.getBottom(), content.getHeight());
}
