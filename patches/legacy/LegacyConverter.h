#pragma once

#include "patches/legacy/LegacyStateConverter.h"

#include <functional>

/** Turns legacy banks and presets into patch files in one folder: a preset into a patch of the
    collection "Legacy" named after its file, every passing program of a bank into a patch of the
    collection named after the bank. Runs on a worker thread; reports progress per program. */
class LegacyConverter
{
public:
    /** The worker's view of the progress alert. */
    class Progress
    {
    public:
        virtual ~Progress() = default;
        virtual bool shouldStop() = 0;
        /** From 0 to 1. */
        virtual void setProgress(double proportion) = 0;
    };

    /** Writes a patch under a file name and patch name not yet taken; false when nothing was written. */
    using PatchWriter = std::function<bool(juce::ValueTree& patch, const juce::File& file)>;

    struct Report
    {
        int written = 0;
        /** Programs and presets that failed the check or had no usable name. */
        int skipped = 0;
        int failedWrites = 0;
        bool stopped = false;
        /** The target folder did not exist and could not be made; nothing was converted. */
        bool folderUnavailable = false;
    };

    static const juce::String presetCollection;

    LegacyConverter(Morvex_LegacyStateConverter& reader, const vaxo::LegacyParameterMap& table, PatchWriter writer);

    Report convert(const juce::Array<juce::File>& legacyFiles, const juce::File& targetFolder, Progress* progress);

    /** One step per preset, 64 per bank, none for other files. */
    static int countSteps(const juce::Array<juce::File>& legacyFiles);

    /** A program name as a file name that stays inside its folder and that a patch folder scan
        sees (no separators, control characters, reserved characters or leading dots); empty
        when nothing usable is left. */
    static juce::String makeLegalFileName(const juce::String& programName);

private:
    class Run;

    Morvex_LegacyStateConverter& reader;
    const vaxo::LegacyParameterMap& table;
    PatchWriter writer;
};
