/*
 * Builds the processor over scratch folders and makes the editor only when something asks for it.
 * Files and settings are put in place before that, so the first editor starts with the chosen skin
 * and mode. Sizing and rendering both go through editor(), so either one can create it.
 */
#include "tools/snapshot/SnapshotStage.h"

#include "engine/parameters/StateNodes.h"

SnapshotStage::SnapshotStage(const Options& options) : scratch("morvex-snapshot-", options.archive)
{
    const juce::File factoryFolder(Paths::getPathToPresetsFolder());
    factoryFolder.createDirectory();
    if (options.factoryPatches.isDirectory())
        for (const auto& patch : options.factoryPatches.findChildFiles(juce::File::findFiles, false, "*.xml"))
            patch.copyFileTo(factoryFolder.getChildFile(patch.getFileName()));
    Paths::getUserPresetsFolder().createDirectory();

    processor = std::make_unique<Morvex3AudioProcessor>();
    settings().setProperty(Constants::StateNodes::EditorSkin, options.skin, nullptr);
    settings().setProperty(Constants::StateNodes::ExtendMode, options.extended, nullptr);
}

SnapshotStage::~SnapshotStage()
{
    // The editor was built on a reference to the processor, so it goes first.
    ownedEditor = nullptr;
    processor = nullptr;
}

Morvex3AudioProcessorEditor& SnapshotStage::editor()
{
    if (ownedEditor == nullptr)
        ownedEditor = std::make_unique<Morvex3AudioProcessorEditor>(*processor);
    return *ownedEditor;
}

void SnapshotStage::setWidth(int width)
{
    auto& e = editor();
    const auto ratio = e.getConstrainer()->getFixedAspectRatio();
    // Height follows from width: at a ratio of 2.0, 1000 wide gives 500 high.
    e.setSize(width, juce::roundToInt(width / ratio));
}

juce::Image SnapshotStage::render()
{
    auto& e = editor();
    return e.createComponentSnapshot(e.getLocalBounds(), true, 1.0f);
}
