#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/Morvex_UPB_StyleSheet.h"
#include "gui/toolkit/TextBar.h"
#include "processor/UserSettings.h"
#include "tests/gui/harness/Pump.h"
#include "tests/gui/toolkit/BrowserLookRig.h"

#include <gtest/gtest.h>

using namespace BrowserLookRig;

namespace
{
const juce::File reviewFolder = juce::File (MORVEX_TEST_OUTPUT_DIR).getChildFile ("browser-look");

// A browser-sized host that paints list rows behind its alerts, as the browser does.
class ReviewHost : public AlertHost
{
public:
    ReviewHost() { setBounds (0, 0, 1185, 751); }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (findColour (juce::ResizableWindow::backgroundColourId));
        if (auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel()))
            paintRows (*look, g, getLocalBounds().reduced (20), 35);
    }

    // A tag list on the left, the patch list on the right, one row of each selected.
    static void paintRows (KVJuce_UPB_LookAndFeel& look, juce::Graphics& g, juce::Rectangle<int> area, int rowHeight)
    {
        const juce::StringArray tags { "ALL", "Bass", "Brass", "Keys", "Leads", "Pads", "Sequences", "Strings",
                                       "Sweeps", "Textures", "Vocal", "FX", "Drones", "Plucks", "Bells",
                                       "Organ", "Arps", "Chords", "Hits", "Noise" };
        const juce::StringArray patches { "Morvex 3 Persuader", "Duo Brass", "Glass Pad", "Rubber Bass",
                                          "Sync Sweep Lead", "Slow Tide", "Copper Wire", "Night Bus", "Low Orbit",
                                          "Paper Lanterns", "Cold Front", "Marble Run", "Quiet Engine",
                                          "Harbour Lights", "Grain Silo", "Last Train", "Tin Roof", "Velvet Hammer",
                                          "Salt Flats", "Iron Bloom" };
        const auto tagWidth = area.getWidth() / 3;

        for (int row = 0; row * rowHeight < area.getHeight(); ++row)
        {
            const auto y = area.getY() + row * rowHeight;
            {
                juce::Graphics::ScopedSaveState state (g);
                g.reduceClipRegion (area.getX(), y, tagWidth, rowHeight);
                g.setOrigin (area.getX(), y);
                look.drawListboxRow (row, g, tagWidth, rowHeight, tags[row % tags.size()], row == 5);
            }
            juce::Graphics::ScopedSaveState state (g);
            g.reduceClipRegion (area.getX() + tagWidth + 10, y, area.getWidth() - tagWidth - 10, rowHeight);
            g.setOrigin (area.getX() + tagWidth + 10, y);
            look.drawPatchListboxRow (row, g, area.getWidth() - tagWidth - 10, rowHeight,
                                      patches[row % patches.size()], row == 2);
        }
    }
};

class BrowserLookReview : public ::testing::TestWithParam<int>
{
protected:
    BrowserLookReview()
    {
        settings->setProperty (Constants::StateNodes::EditorSkin, GetParam(), nullptr);
        host.setLookAndFeel (&look);
        reviewFolder.createDirectory();
    }

    ~BrowserLookReview() override
    {
        host.manager.alerts.clear();
        host.setLookAndFeel (nullptr);
    }

    KVJuce_UPB_Alert& show (const juce::String& title, const juce::String& message, const juce::StringArray& buttons,
                            bool progress, bool text)
    {
        host.manager.createAndShowAlert ([] (int) {}, title, message, buttons[0], buttons[1], buttons[2], progress, text);
        auto& alert = *host.manager.alerts.back();
        Pump::until ([&] { return ! alert.isUpdatePending(); });
        return alert;
    }

    void write (juce::Component& c, const juce::String& what)
    {
        const auto file = reviewFolder.getChildFile (what + "-" + skinNames[GetParam()] + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        ASSERT_TRUE (out.openedOk());
        ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (c.createComponentSnapshot (c.getLocalBounds()), out));
        out.flush();
        EXPECT_EQ (juce::ImageFileFormat::loadFrom (file).getBounds(), c.getLocalBounds()) << file.getFullPathName();
    }

    const juce::StringArray skinNames { "MKI", "MKII", "MKIII" };
    const std::shared_ptr<juce::ValueTree> settings = UserSettings::generateDefaultUserSettings();
    KVJuce_UPB_LookAndFeel look { std::make_unique<Morvex_UPB_StyleSheet> (settings) };
    ReviewHost host;
};

TEST_P (BrowserLookReview, AlertsAndRowsAreWrittenForReview)
{
    show ("DELETE COLLECTION", "Delete the collection \"Pads\" and all 12 of its patches? This cannot be undone.",
          { "Yes", "Cancel" }, false, false);
    write (host, "alert-two-buttons");
    host.manager.alerts.clear();

    auto& rename = show ("RENAME COLLECTION", "Enter a new name for \"Pads\".", { "Confirm", "Cancel" }, false, true);
    auto field = std::make_unique<TextBar> (true);
    field->placeholderText = "New name";
    rename.textField = std::move (field);
    rename.addAndMakeVisible (*rename.textField);
    rename.resized();
    write (host, "alert-text-field");
    host.manager.alerts.clear();

    auto& renaming = show ("RENAMING...", "", {}, true, false);
    double progress = 0.4;
    renaming.progressComponent = std::make_unique<juce::ProgressBar> (progress);
    renaming.addAndMakeVisible (*renaming.progressComponent);
    renaming.resized();
    write (host, "alert-progress-bar");
    host.manager.alerts.clear();

    write (host, "list-rows");
}

INSTANTIATE_TEST_SUITE_P (Skins, BrowserLookReview, ::testing::Values (0, 1, 2));
} // namespace
