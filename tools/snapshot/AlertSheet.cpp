/*
 * Stages the browser's in-window alerts over painted list rows so that each can be captured as an
 * image. showEachAlert opens an alert through show, hands control to the callback while it is up,
 * and clears it before opening the next; drawAlerts uses this to stack snapshots into one tall
 * sheet. A JUCE message loop has to be available on the calling thread, because show runs it until
 * the alert has laid itself out. The reference show returns must not be used after the alerts are
 * cleared.
 */
#include "tools/snapshot/AlertSheet.h"

#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/Morvex_UPB_StyleSheet.h"
#include "gui/toolkit/TextBar.h"
#include "processor/UserSettings.h"

#include <vector>

namespace
{
// A tag list on the left, the patch list on the right, one row of each selected.
void paintRows(KVJuce_UPB_LookAndFeel& look, juce::Graphics& g, juce::Rectangle<int> area, int rowHeight)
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

    // rowHeight must be above zero or the loop never ends. A last, partial row is still drawn: for
    // a height of 711 and rows of 35, row 20 starts at 700. It wraps round to the first of the 20
    // names.
    for (int row = 0; row * rowHeight < area.getHeight(); ++row)
    {
        const auto y = area.getY() + row * rowHeight;
        {
            // The inner scope undoes this clip and origin before the patch half sets its own from
            // the same coordinates.
            juce::Graphics::ScopedSaveState state(g);
            // Clipping comes before the origin moves, because these coordinates are still those of
            // the whole area.
            g.reduceClipRegion(area.getX(), y, tagWidth, rowHeight);
            g.setOrigin(area.getX(), y);
            look.drawListboxRow(row, g, tagWidth, rowHeight, tags[row % tags.size()], row == 5);
        }
        juce::Graphics::ScopedSaveState state(g);
        g.reduceClipRegion(area.getX() + tagWidth + 10, y, area.getWidth() - tagWidth - 10, rowHeight);
        g.setOrigin(area.getX() + tagWidth + 10, y);
        look.drawPatchListboxRow(row, g, area.getWidth() - tagWidth - 10, rowHeight, patches[row % patches.size()],
                                 row == 2);
    }
}
} // namespace

AlertSheet::AlertSheet(int skin) : settings(UserSettings::generateDefaultUserSettings())
{
    // Set before the style sheet is built from these settings, so the skin is in place whenever
    // the sheet reads it.
    settings->setProperty(Constants::StateNodes::EditorSkin, skin, nullptr);
    look = std::make_unique<KVJuce_UPB_LookAndFeel>(std::make_unique<Morvex_UPB_StyleSheet>(settings));
    setBounds(0, 0, 1185, 751);
    setLookAndFeel(look.get());
}

AlertSheet::~AlertSheet()
{
    // The alerts live in the base class and would otherwise outlast look, a member of this class
    // that is destroyed first.
    manager.alerts.clear();
    setLookAndFeel(nullptr);
}

void AlertSheet::paint(juce::Graphics& g)
{
    g.fillAll(findColour(juce::ResizableWindow::backgroundColourId));
    paintRows(*look, g, getLocalBounds().reduced(20), 35);
}

KVJuce_UPB_Alert& AlertSheet::show(const juce::String& title, const juce::String& message,
                                   const juce::StringArray& buttons, bool progressBar, bool text)
{
    // A StringArray gives an empty string for an index past its end, so lists with fewer than
    // three buttons are fine here.
    manager.createAndShowAlert([](int) {}, title, message, buttons[0], buttons[1], buttons[2], progressBar, text);
    auto& alert = *manager.alerts.back();
    // The alert lays itself out on its next message.
    const auto end = juce::Time::getMillisecondCounter() + 2000;
    // The two-second limit keeps an alert that never settles from hanging the run.
    while (alert.isUpdatePending() && juce::Time::getMillisecondCounter() < end)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(2);
    return alert;
}

void AlertSheet::showEachAlert(const std::function<void(const juce::String& name)>& shoot)
{
    show("DELETE COLLECTION", "Delete the collection \"Pads\" and all 12 of its patches? This cannot be undone.",
         { "Yes", "Cancel" }, false, false);
    shoot("alert-two-buttons");
    manager.alerts.clear();

    show("WARNING",
         "The patch could not be saved as\n'/home/ann/.config/Audio/Presets/Kelvane/Morvex3/A rather long patch name.xml'.",
         { "OK" }, false, false);
    shoot("alert-long-message");
    manager.alerts.clear();

    show("WARNING", "This action will overwrite the currently selected patch. Do you want to continue?",
         { "OK", "OK & Hide", "Cancel" }, false, false);
    shoot("alert-three-buttons");
    manager.alerts.clear();

    auto& rename = show("RENAME COLLECTION", "Enter a new name for \"Pads\".", { "Confirm", "Cancel" }, false, true);
    // The field arrives after show has done the layout, hence the explicit resized call below. Its
    // placeholder is set before the move, which leaves this pointer null.
    auto field = std::make_unique<TextBar>(true);
    field->placeholderText = "New name";
    rename.textField = std::move(field);
    rename.addAndMakeVisible(*rename.textField);
    rename.resized();
    shoot("alert-text-field");
    manager.alerts.clear();

    auto& renaming = show("RENAMING...", "", {}, true, false);
    // The bar keeps a reference to progress, so that value has to be a member that outlives it;
    // 0.4 shows as 40%.
    renaming.progressComponent = std::make_unique<juce::ProgressBar>(progress);
    renaming.addAndMakeVisible(*renaming.progressComponent);
    renaming.resized();
    shoot("alert-progress-bar");
    manager.alerts.clear();

    juce::StringArray files;
    // Padding gives 01 to 14, matching the count in the message.
    for (int i = 1; i <= 14; ++i)
        files.add("/home/ann/.local/share/Patches/Broken " + juce::String(i).paddedLeft('0', 2) + ".xml");
    show("WARNING", "14 invalid patch(es) detected.\nWould you like to move these files to trash?", { "Yes", "No" }, false,
         false)
        .showItemList(files);
    shoot("alert-item-list");
    manager.alerts.clear();
}

juce::Image AlertSheet::drawAlerts()
{
    // Shots are collected first because the sheet's height depends on their number: six at 751
    // make 4506 pixels.
    std::vector<juce::Image> shots;
    showEachAlert([&](const juce::String&) { shots.push_back(createComponentSnapshot(getLocalBounds(), true, 1.0f)); });
    juce::Image sheet(juce::Image::ARGB, getWidth(), getHeight() * (int) shots.size(), true);
    juce::Graphics g(sheet);
    for (size_t i = 0; i < shots.size(); ++i)
        g.drawImageAt(shots[i], 0, (int) i * getHeight());
    return sheet;
}
