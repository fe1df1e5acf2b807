#include "tools/snapshot/SnapshotStage.h"

#include "engine/parameters/StateNodes.h"

namespace
{
juce::File makeScratchFolder()
{
    auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                      .getChildFile("morvex-snapshot-" + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
    folder.createDirectory();
    return folder;
}
} // namespace

SnapshotStage::SnapshotStage(const Options& options) : scratch(makeScratchFolder())
{
    roots = std::make_unique<Paths::ScopedRoots>(
        Paths::Roots { scratch.getChildFile("user"), scratch.getChildFile("machine") });
    const juce::File factoryFolder(Paths::getPathToPresetsFolder());
    factoryFolder.createDirectory();
    if (options.factoryPatches.isDirectory())
        for (const auto& patch : options.factoryPatches.findChildFiles(juce::File::findFiles, false, "*.xml"))
            patch.copyFileTo(factoryFolder.getChildFile(patch.getFileName()));
    Paths::getUserPresetsFolder().createDirectory();

    images = std::make_unique<Paths::ScopedImages>(options.archive, scratch.getChildFile("image-cache"));
    processor = std::make_unique<Morvex3AudioProcessor>();
    settings().setProperty(Constants::StateNodes::EditorSkin, options.skin, nullptr);
    settings().setProperty(Constants::StateNodes::ExtendMode, options.extended, nullptr);
}

SnapshotStage::~SnapshotStage()
{
    ownedEditor = nullptr;
    processor = nullptr;
    images = nullptr;
    roots = nullptr;
    scratch.deleteRecursively();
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
    e.setSize(width, juce::roundToInt(width / ratio));
}

juce::Image SnapshotStage::render()
{
    auto& e = editor();
    return e.createComponentSnapshot(e.getLocalBounds(), true, 1.0f);
}
