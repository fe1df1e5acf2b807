/*
 * Converts a list of legacy files into patches in one target folder. convert makes sure the folder
 * exists, then passes the files in turn to a single Run, which carries the report and step count
 * through the batch. Presets and bank programs meet in write, which derives the file name, builds
 * the patch and hands it to the writer. A program that fails is counted and the batch goes on; a
 * stop request is noticed before the next program and keeps the counts so far.
 */
#include "patches/legacy/LegacyConverter.h"

#include "patches/ChildFile.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

const juce::String LegacyConverter::presetCollection { "Legacy" };

/** The state of one conversion: the step count and the report. */
class LegacyConverter::Run
{
public:
    Run(LegacyConverter& owner, const juce::File& folder, Progress* progress, int totalSteps)
        : owner(owner), folder(folder), progress(progress), totalSteps(totalSteps)
    {
    }

    /** False when the worker was asked to stop; the step is not taken then. */
    bool nextStep()
    {
        // Without a progress object the run cannot be stopped and no steps are counted.
        if (progress == nullptr)
            return true;

        if (progress->shouldStop())
        {
            report.stopped = true;
            return false;
        }

        // The step is reported as it begins: with one preset and one bank of 64 programs, the
        // preset reports 1/65. totalSteps is not zero here, since countSteps picks files by the
        // same tests as convert.
        progress->setProgress((double) ++stepsTaken / (double) totalSteps);
        return true;
    }

    void convertPreset(const juce::File& preset)
    {
        if (! nextStep())
            return;

        // One read serves both the check and the conversion.
        const auto program = owner.reader.readLegacyProgram(Morvex_LegacyStateConverter::readAuPresetRecord(preset));
        if (! program.has_value())
        {
            ++report.skipped;
            return;
        }

        write(*program, preset.getFileNameWithoutExtension(), presetCollection);
    }

    void convertBank(const juce::File& bankFile)
    {
        const auto bank = Morvex_LegacyStateConverter::loadBank(bankFile);

        for (int i = 0; i < Morvex_LegacyStateConverter::programsPerBank; ++i)
        {
            // Taken before the program is read, so rejected slots also count and progress stays in
            // line with countSteps.
            if (! nextStep())
                return;

            const auto program = owner.reader.readLegacyProgram(Morvex_LegacyStateConverter::getRecord(bank, i));
            if (! program.has_value())
            {
                ++report.skipped;
                continue;
            }

            write(*program, program->name, bankFile.getFileNameWithoutExtension());
        }
    }

    Report report;

private:
    void write(const vaxo::ProgramSlot& program, const juce::String& name, const juce::String& collection)
    {
        const auto fileName = makeLegalFileName(name);
        const auto file = ChildFile::in(folder, fileName + ".xml");

        // A name that cleans down to nothing would leave a bare ".xml", and a path not directly
        // inside the folder is turned away too.
        if (fileName.isEmpty() || file.getParentDirectory() != folder)
        {
            ++report.skipped;
            return;
        }

        auto patch = Morvex_LegacyStateConverter::getPreset(name, program.getParameterData(owner.table));
        // A ValueTree refers to shared data, so setting the property on the returned child changes
        // patch itself.
        patch.getChildWithName(ids::Metadata).setProperty(ids::Collection, collection, nullptr);

        if (owner.writer(patch, file))
            ++report.written;
        else
            ++report.failedWrites;
    }

    LegacyConverter& owner;
    const juce::File folder;
    Progress* const progress;
    const int totalSteps;
    int stepsTaken = 0;
};

// The reader and the table are held by reference and must outlive the converter.
LegacyConverter::LegacyConverter(Morvex_LegacyStateConverter& reader, const vaxo::LegacyParameterMap& table,
                                 PatchWriter writer)
    : reader(reader), table(table), writer(std::move(writer))
{
}

LegacyConverter::Report LegacyConverter::convert(const juce::Array<juce::File>& legacyFiles,
                                                 const juce::File& targetFolder, Progress* progress)
{
    Run run { *this, targetFolder, progress, countSteps(legacyFiles) };

    // Returns before the folder check, so an empty list creates no folder.
    if (legacyFiles.isEmpty())
        return run.report;

    if (! targetFolder.isDirectory() && ! targetFolder.createDirectory().wasOk())
    {
        run.report.folderUnavailable = true;
        return run.report;
    }

    for (const auto& file : legacyFiles)
    {
        if (Morvex_LegacyStateConverter::isPresetFile(file))
            run.convertPreset(file);
        else if (Morvex_LegacyStateConverter::isBankFile(file))
            run.convertBank(file);

        // convertPreset and convertBank return nothing, so a stop during either is seen through
        // the report.
        if (run.report.stopped)
            break;
    }

    return run.report;
}

int LegacyConverter::countSteps(const juce::Array<juce::File>& legacyFiles)
{
    int steps = 0;

    for (const auto& file : legacyFiles)
        steps += Morvex_LegacyStateConverter::isPresetFile(file) ? 1
                 : Morvex_LegacyStateConverter::isBankFile(file) ? Morvex_LegacyStateConverter::programsPerBank
                                                                 : 0;
    return steps;
}

juce::String LegacyConverter::makeLegalFileName(const juce::String& programName)
{
    juce::String legal;

    // "A/B: 1" becomes "A_B_ 1".
    for (auto c : programName)
        legal += (c < 0x20 || c == 0x7f || juce::String("/\\:*?\"<>|").containsChar(c)) ? (juce::juce_wchar) '_' : c;

    // Trailing dots and spaces are dropped by some file systems; leading dots hide the file.
    legal = legal.trim();
    // Loops because dots and spaces can alternate: "Pad. ." needs three passes to reach "Pad".
    while (legal.endsWithChar('.') || legal.endsWithChar(' '))
        legal = legal.dropLastCharacters(1);

    const auto leadingDots = legal.initialSectionContainingOnly(".").length();
    // "..Lead" becomes "__Lead", while a name of dots alone is already empty by now and is skipped
    // by write.
    return juce::String::repeatedString("_", leadingDots) + legal.substring(leadingDots);
}
