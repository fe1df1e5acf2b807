#pragma once

#include "gui/editor/Morvex3AudioProcessorEditor.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "tools/snapshot/ScratchDataFolders.h"

#include <memory>

// The real editor on a real processor, away from the user's files: scratch data folders with
// the factory patches copied in, the given resource archive (or none), and the editor built
// at a given width. For the snapshot tool and the editor's benchmarks.
class SnapshotStage
{
public:
    struct Options
    {
        juce::File archive;        // a file that does not exist stands for a missing archive
        juce::File factoryPatches; // copied into the scratch factory folder when it exists
        int skin = 2;
        bool extended = false;
    };

    explicit SnapshotStage(const Options& options);
    ~SnapshotStage();

    SnapshotStage(const SnapshotStage&) = delete;
    SnapshotStage& operator=(const SnapshotStage&) = delete;

    // The editor, made on first use or after dropEditor.
    Morvex3AudioProcessorEditor& editor();
    void dropEditor() { ownedEditor = nullptr; }

    // Keeps the view's ratio.
    void setWidth(int width);
    juce::ValueTree& settings() { return *processor->getUserSettings(); }
    juce::Image render();

    Morvex3AudioProcessor& getProcessor() { return *processor; }

private:
    const ScratchDataFolders scratch;
    std::unique_ptr<Morvex3AudioProcessor> processor;
    std::unique_ptr<Morvex3AudioProcessorEditor> ownedEditor;
};
