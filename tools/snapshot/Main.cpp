/*
 * Parses the command line, then walks the three skins and drives a fresh scratch editor for each
 * through its views, writing every picture as a PNG under the output folder. Within a skin, one
 * stage is shared by the view, global panel, gallery, XMod and browse page steps, so each step
 * starts from the state the last one left. The missing-archive, damaged-archive and synth panel
 * steps take the options instead of that stage. A failed picture does not stop the run; failures
 * are gathered in one flag that becomes the exit code.
 */
#include "engine/parameters/StateNodes.h"
#include "gui/toolkit/DefaultLookAndFeel.h"
#include "gui/toolkit/LargeImages.h"
#include "tools/cpt/ArchiveDamage.h"
#include "tools/snapshot/AlertSheet.h"
#include "tools/snapshot/BrowsePageViews.h"
#include "tools/snapshot/BrowserViews.h"
#include "tools/snapshot/ControlSheet.h"
#include "tools/snapshot/GlobalPanelViews.h"
#include "tools/snapshot/SavePageViews.h"
#include "tools/snapshot/SettingsViews.h"
#include "tools/snapshot/SnapshotStage.h"
#include "tools/snapshot/SynthPanelViews.h"
#include "tools/snapshot/XModViews.h"

#include <iostream>

// Renders the editor offscreen into PNG files, one per view and skin:
//   morvex_snapshot_tool --archive <data.cpt4> --patches <factory patch folder> --out <folder> [--width <px>]
// The views: collapsed, extended, the browser's browse, save and directories pages, and the
// missing-archive panel collapsed and extended, and the damaged-archive panel; the synth, global and effect panels, the XMod
// editor, the browser's own views and the settings dialogue; and the gallery: the toolkit's
// controls in their states and the in-window alerts.

namespace
{
namespace Nodes = Constants::StateNodes;
// Indexed by the skin number, so the order must match 0, 1, 2, and the loop in main must stay
// within these three entries.
const char* const skinNames[] { "MKI", "MKII", "MKIII" };

// Takes the argument that follows the first occurrence of the name. When the name is absent, or is
// the last argument with nothing after it, the fallback is returned.
juce::String argumentAfter(const juce::StringArray& args, const juce::String& name, const juce::String& fallback = {})
{
    const auto i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1] : fallback;
}

bool write(const juce::Image& image, const juce::File& file)
{
    // A JUCE file stream opens an existing file at its end, so without this a second run would
    // append the new PNG to the old one.
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream(image, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}

bool renderViews(SnapshotStage& stage, int width, const juce::File& out, const juce::String& skin)
{
    auto& settings = stage.settings();
    auto& browser = stage.editor().getRootComponent().getMainSection().getPatchBrowser();
    bool ok = true;
    // The write stands left of `&& ok`, so it still runs after an earlier failure and one bad view
    // does not suppress the rest.
    const auto shoot = [&](const juce::String& view) { ok = write(stage.render(), out.getChildFile(skin + "-" + view + ".png")) && ok; };

    settings.setProperty(Nodes::ExtendMode, false, nullptr);
    stage.setWidth(width);
    shoot("collapsed");
    settings.setProperty(Nodes::PatchBrowserIsOpen, true, nullptr);
    browser.showLoadMenu();
    shoot("browser-browse");
    browser.showSaveMenu();
    shoot("browser-save");
    browser.showDirectoriesPage();
    shoot("browser-directories");
    shootSavePageViews(stage, shoot);
    shootBrowserAlertViews(stage, shoot);
    settings.setProperty(Nodes::PatchBrowserIsOpen, false, nullptr);
    settings.setProperty(Nodes::ExtendMode, true, nullptr);
    // The width is set again because the collapsed and extended views have different proportions
    // and the stage derives the height from the view's ratio.
    stage.setWidth(width);
    shoot("extended");
    return ok;
}

// Needs the stage's images in scope.
bool renderGallery(const juce::File& out, int skin)
{
    AlertSheet alerts(skin);
    const auto name = juce::String(skinNames[skin]);
    // Unlike the other steps, this one stops early: if the controls sheet cannot be written, the
    // alerts sheet is not attempted.
    return write(drawControlSheet(skin), out.getChildFile(name + "-gallery-controls.png"))
        && write(alerts.drawAlerts(), out.getChildFile(name + "-gallery-alerts.png"));
}

bool renderMissingArchive(const SnapshotStage::Options& base, int width, const juce::File& out, const juce::String& skin)
{
    auto options = base;
    options.archive = out.getChildFile("no-such-archive.cpt4");
    bool ok = true;
    for (const bool extended : { false, true })
    {
        options.extended = extended;
        // The archive is given to a stage when it is built, so each pass makes its own rather than
        // switching one between modes.
        SnapshotStage stage(options);
        stage.setWidth(width);
        ok = write(stage.render(), out.getChildFile(skin + "-missing-" + (extended ? "extended" : "collapsed") + ".png")) && ok;
    }
    return ok;
}

// The archive with the main section's background damaged, as a disk error leaves it.
bool renderDamagedArchive(const SnapshotStage::Options& base, int width, const juce::File& out, const juce::String& skin)
{
    auto options = base;
    options.archive = out.getChildFile("damaged.cpt4");
    const auto written = kvx::ArchiveDamage::WriteCopy(base.archive, options.archive,
                                                       LargeImages::mainSectionBackground(StyleSheet2::MKIII),
                                                       kvx::ArchiveDamage::Kind::pngHeaderChecksumBit);
    if (written.failed())
    {
        std::cerr << "cannot write the damaged archive: " << written.getErrorMessage() << "\n";
        return false;
    }
    bool ok = true;
    {
        SnapshotStage stage(options);
        stage.setWidth(width);
        ok = write(stage.render(), out.getChildFile(skin + "-damaged-collapsed.png"));
    }
    // The inner block has already destroyed the stage, so the damaged copy is deleted only after
    // the editor that used it is gone.
    options.archive.deleteFile();
    return ok;
}
} // namespace

int main(int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add(argv[i]);

    // An absolute path is taken as it is; a relative one is resolved against the working
    // directory.
    const juce::File archive(juce::File::getCurrentWorkingDirectory().getChildFile(argumentAfter(args, "--archive")));
    const juce::File patches(juce::File::getCurrentWorkingDirectory().getChildFile(argumentAfter(args, "--patches")));
    const juce::File out(juce::File::getCurrentWorkingDirectory().getChildFile(argumentAfter(args, "--out", "snapshots")));
    // Text without a leading number becomes 0, so "--width abc" is turned down by the check below,
    // while "800px" counts as 800.
    const auto width = argumentAfter(args, "--width", "1185").getIntValue();
    if (! archive.existsAsFile() || width <= 0)
    {
        std::cerr << "usage: morvex_snapshot_tool --archive <data.cpt4> --patches <folder> --out <folder> [--width <px>]\n";
        return 2;
    }
    out.createDirectory();

    // Declared before any stage so that it outlives them all; JUCE's message manager must exist
    // while editors do.
    const juce::ScopedJuceInitialiser_GUI gui;
    installDefaultLookAndFeel();
    // The pictures show the standalone application, whose tempo display reads the tempo.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_Standalone;
    bool ok = true;
    for (int skin = 0; skin < 3; ++skin)
    {
        const SnapshotStage::Options options { archive, patches, skin, false };
        const auto writeView = [&](const juce::Image& image, const juce::String& view)
        { return write(image, out.getChildFile(juce::String(skinNames[skin]) + "-" + view + ".png")); };
        {
            // The gallery draws from this stage's images, so it has to be called inside this
            // block.
            SnapshotStage stage(options);
            ok = renderViews(stage, width, out, skinNames[skin]) && ok;
            ok = renderGlobalPanelViews(stage, writeView) && ok;
            ok = renderGallery(out, skin) && ok;
            ok = renderXModViews(stage, width, skin == 2, writeView) && ok;
            ok = renderBrowsePageViews(stage, skin, skinNames[skin], out, [](const juce::Image& image, const juce::File& file) { return write(image, file); }) && ok;
        }
        ok = renderMissingArchive(options, width, out, skinNames[skin]) && ok;
        ok = renderDamagedArchive(options, width, out, skinNames[skin]) && ok;
        ok = renderSynthPanelViews(options, out, skinNames[skin]) && ok;
    }
    // Run once after the loop, for skin 2 alone.
    ok = renderSettingsViews({ archive, patches, 2, false }, out) && ok;
    // 0 means every picture was written, 1 that at least one step failed; 2 was returned earlier
    // for bad arguments.
    return ok ? 0 : 1;
}
