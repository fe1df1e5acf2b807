/*
 * Checks the committed factory patches from two sides: against the writer that generates them, and
 * against the processor that loads and plays them. The committed folder is only read; written or
 * installed files go to folders obtained through the fixture's scratch area or Paths. Text and
 * metadata checks need no processor, while the loading and playing tests build one and compare its
 * live state or its audio with what each file holds. The start-up test has to install the files
 * before it builds its processor, because it never asks for a patch to be loaded.
 */
#include "engine/parameters/KV_MacroProcessorParameter.h"
#include "engine/parameters/KV_ProcessorParameterBase.h"
#include "engine/parameters/ParameterIDs.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "tests/processor/ProcessorRig.h"
#include "tests/processor/ProcessorScratch.h"
#include "tools/factory/FactoryPatchWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
namespace ids = Constants::PatchIdentifiers;

const juce::File committedFolder { MORVEX_FACTORY_PATCH_DIR };

// A folder search promises no order, so the files are sorted: the name lists of two folders can
// then be compared element by element. Subfolders are not searched.
juce::Array<juce::File> patchFilesIn (const juce::File& folder)
{
    auto files = folder.findChildFiles (juce::File::findFiles, false, "*.xml");
    files.sort();
    return files;
}

juce::StringArray fileNames (const juce::Array<juce::File>& files)
{
    juce::StringArray names;
    for (const auto& file : files)
        names.add (file.getFileName());
    return names;
}

// The first line where two texts part, for a readable failure.
juce::String firstDifference (const juce::String& expected, const juce::String& actual)
{
    // Reading past the end of a StringArray gives an empty string, so with 3 lines against 5 the
    // fourth is reported as "" against its text. Texts that differ only in their line endings give
    // an empty result, yet the caller still fails them because it compares the whole strings.
    const auto a = juce::StringArray::fromLines (expected);
    const auto b = juce::StringArray::fromLines (actual);
    for (int i = 0; i < juce::jmax (a.size(), b.size()); ++i)
        if (a[i] != b[i])
            return "line " + juce::String (i + 1) + ": committed \"" + a[i] + "\", written \"" + b[i] + "\"";
    return {};
}

class FactoryPatches : public ::testing::Test
{
protected:
    ProcessorScratch scratch;
};
} // namespace

TEST_F (FactoryPatches, CommittedFilesAreExactlyWhatTheWriterWrites)
{
    const auto written = scratch.scratch.file ("written");
    // writeAll returns an error text, so an empty string means success.
    ASSERT_EQ (FactoryPatchWriter().writeAll (written), "");

    const auto committed = patchFilesIn (committedFolder);
    // Without this check an empty or misplaced folder would pass, since the loop below would
    // compare nothing.
    ASSERT_FALSE (committed.isEmpty()) << committedFolder.getFullPathName();
    // Catches a patch that is committed but no longer written, and one that is written but not
    // committed. It also makes sure each file in the loop has its counterpart.
    ASSERT_EQ (fileNames (patchFilesIn (written)), fileNames (committed));

    for (const auto& file : committed)
    {
        const auto expected = file.loadFileAsString();
        const auto actual = written.getChildFile (file.getFileName()).loadFileAsString();
        EXPECT_TRUE (expected == actual) << file.getFileName() << ": " << firstDifference (expected, actual);
    }
}

// The browser's information panel shows category, types and timbres in one row of chips, so a
// word that two of them share reads twice there.
TEST_F (FactoryPatches, EveryTagWordReadsOnceInThePatchInformationRow)
{
    for (const auto& file : patchFilesIn (committedFolder))
    {
        const auto xml = juce::parseXML (file);
        ASSERT_NE (xml, nullptr) << file.getFileName();
        const auto* metadata = xml->getChildByName (ids::Metadata);
        ASSERT_NE (metadata, nullptr) << file.getFileName();

        // Both the comma and the space separate tokens, so a tag of several words is split: "Soft
        // Pad, Warm" gives Soft, Pad, an empty token and Warm. The empty tokens must go before
        // counting, or they would pass for repeated words. Duplicates are found without regard to
        // case.
        juce::StringArray words;
        for (const auto* attribute : { "category", "types", "timbres" })
            words.addTokens (metadata->getStringAttribute (attribute), ", ", "");
        words.removeEmptyStrings();
        auto once = words;
        once.removeDuplicates (true);
        EXPECT_EQ (words.size(), once.size()) << file.getFileName() << ": " << words.joinIntoString (" ").toStdString();
    }
}

TEST_F (FactoryPatches, EveryPatchLoadsAndSetsTheValuesAndMacrosItCarries)
{
    // One processor takes all the patches in turn, so anything a load fails to replace from the
    // previous patch can show up in the next comparison.
    Morvex3AudioProcessor processor;
    auto& patchManager = *processor.getPatchManager();
    auto& tree = processor.getValueTreeState();

    for (const auto& file : patchFilesIn (committedFolder))
    {
        SCOPED_TRACE (file.getFileName());
        const auto patch = PatchFile::read (file);
        ASSERT_TRUE (patch.isValid());

        patchManager.loadPatch (file.getFullPathName());
        EXPECT_EQ (patchManager.currentPatchPath, file.getFullPathName());
        EXPECT_EQ (patchManager.currentPatchMetadata[ids::Name].toString(), file.getFileNameWithoutExtension());

        const auto values = patch.getChildWithName (ids::ParameterData);
        // A patch carries one entry for each parameter of the processor; adding or removing a
        // parameter therefore means writing the factory files again.
        EXPECT_EQ (values.getNumChildren(), processor.getParameters().size());
        for (const auto& entry : values)
        {
            const auto id = entry[Constants::StateNodes::ParameterID].toString();
            auto* parameter = tree.getParameter (id);
            ASSERT_NE (parameter, nullptr) << id;
            // Parameters without these flags are compared like restored ones. Those flagged as not
            // restored keep their current value on loading, so the number in the file says nothing
            // about them.
            const auto* flags = KV_ProcessorParameterBase::of (parameter);
            if (flags == nullptr || flags->restoredFromPatch)
            {
                // The file stores the normalised 0 to 1 value, the same scale getValue returns.
                EXPECT_NEAR (parameter->getValue(), (double) entry[Constants::StateNodes::ParameterValue], 1.0e-6) << id;
            }
        }

        // The type of each stored node is the ID of its macro parameter.
        for (const auto& stored : patch.getChildWithName (ids::MacroData))
        {
            auto* macro = dynamic_cast<KV_MacroProcessorParameter*> (tree.getParameter (stored.getType().toString()));
            ASSERT_NE (macro, nullptr) << stored.getType().toString();
            const auto& live = macro->getMappingTree();
            EXPECT_EQ (live[ids::Name].toString(), stored[ids::Name].toString());
            // Equal counts together with the lookups by ID below show that no mapping is lost and
            // none is left over from the patch before; the order of the mappings does not matter.
            EXPECT_EQ (live.getNumChildren(), stored.getNumChildren());
            for (const auto& mapping : stored)
            {
                const auto id = mapping[Constants::StateNodes::ParameterID].toString();
                EXPECT_NEAR (macro->getMappingAmount (id), (double) mapping[Constants::StateNodes::MacroAmount], 1.0e-6)
                    << stored.getType().toString() << " " << id;
            }
        }
    }
}

TEST_F (FactoryPatches, TheDefaultPatchIsAmongThemAndLoadsAtStartUp)
{
    const auto installed = juce::File (Paths::getPathToPresetsFolder());
    ASSERT_TRUE (installed.createDirectory());
    for (const auto& file : patchFilesIn (committedFolder))
        ASSERT_TRUE (file.copyFileTo (installed.getChildFile (file.getFileName())));

    const auto defaultPatch = installed.getChildFile (FactorySounds::defaultPatchName + ".xml");
    ASSERT_TRUE (defaultPatch.existsAsFile());

    Morvex3AudioProcessor processor;
    const auto& patchManager = *processor.getPatchManager();
    EXPECT_EQ (patchManager.currentPatchPath, defaultPatch.getFullPathName());
    EXPECT_EQ (patchManager.currentPatchMetadata[ids::Name].toString(), FactorySounds::defaultPatchName);
    EXPECT_EQ (patchManager.currentPatchMetadata[ids::Collection].toString(), FactorySounds::collection);
}

TEST_F (FactoryPatches, WriterRefusesSoundsThatCannotBeMadeAndWritesNothing)
{
    struct Case
    {
        const char* what;
        std::vector<FactorySound::Setting> settings;
        std::vector<FactorySound::MacroAssignment> macro1;
    };
    // Each row has one thing wrong. VCFFreq ends at 16000, so 20000 lies outside it, and a macro
    // that adds 0.5 to a setting already at 16000 has no room to move.
    const Case cases[] {
        { "unknown parameter", { { "VCFFrequency", 1000.0f } }, {} },
        { "value above its range", { { ParameterIDs::VCFFreq, 20000.0f } }, {} },
        { "value below its range", { { ParameterIDs::VCO1FreqCoarse, -48.0f } }, {} },
        { "macro amount beyond the range's end", { { ParameterIDs::VCFFreq, 16000.0f } }, { { ParameterIDs::VCFFreq, 0.5f } } },
        { "macro on a switch", {}, { { ParameterIDs::VCOSync, 1.0f } } },
    };

    FactoryPatchWriter writer;
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        FactorySound sound;
        sound.name = "Broken";
        sound.settings = c.settings;
        sound.macros[0].assignments = c.macro1;

        // Every case gets a folder named after it, so the check for a missing file cannot be
        // affected by another case; the descriptions must stay distinct and usable as file names.
        const auto folder = scratch.scratch.file (c.what);
        EXPECT_TRUE (writer.write (sound, folder).startsWith ("Broken: "));
        EXPECT_FALSE (folder.getChildFile ("Broken.xml").exists());
    }
}

TEST_F (FactoryPatches, EveryPatchSoundsWhenPlayedAndKeepsHeadroom)
{
    constexpr int blockSize = 512;

    for (const auto& file : patchFilesIn (committedFolder))
    {
        SCOPED_TRACE (file.getFileName());
        // A processor of its own per patch: what is measured is the patch, not the one before it.
        ProcessorRig rig (48000.0, blockSize);
        // Rounded up to whole blocks: 48000 / 512 is 93.75, so a "second" here is 94 blocks or
        // 48128 samples.
        const int blocksPerSecond = (int) std::ceil (rig.sampleRate / blockSize);
        rig->getPatchManager()->loadPatch (file.getFullPathName());
        // 23 blocks, about a quarter of a second, let the loaded patch settle before the notes
        // arrive.
        rig.playMany (blocksPerSecond / 4, blockSize);

        // A fifth: a chord in the poly patches, both oscillators in the duo one, the upper note in the mono ones.
        juce::MidiBuffer notes;
        // Both notes start at sample 0 and no note-off is sent, so they stay held for the whole
        // recording.
        notes.addEvent (juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100), 0);
        notes.addEvent (juce::MidiMessage::noteOn (1, 55, (juce::uint8) 100), 0);
        const auto held = rig.playMany (2 * blocksPerSecond, blockSize, notes);

        // The second second: past every attack, the slow pad's included.
        const int second = blocksPerSecond * blockSize;
        // The recording has 96256 samples, so the stretch that starts at 48128 and is 48128 long
        // ends exactly with it. The peak below covers all of it, attack included.
        const auto level = 0.5 * (ProcessorRig::rms (held, 0, second, second) + ProcessorRig::rms (held, 1, second, second));
        const auto peak = juce::jmax (held.getMagnitude (0, 0, held.getNumSamples()),
                                      held.getMagnitude (1, 0, held.getNumSamples()));
        // Printed for passing patches too, so their levels can be compared. The floor of -200
        // gives silence a finite number.
        std::printf ("%-24s held level %6.1f dBFS, peak %5.2f\n", file.getFileNameWithoutExtension().toRawUTF8(),
                     juce::Decibels::gainToDecibels (level, -200.0), peak);

        EXPECT_TRUE (ProcessorRig::allFinite (held));
        // -40 dB is a gain of 0.01; the level is the mean of the two channels' RMS values.
        EXPECT_GT (level, juce::Decibels::decibelsToGain (-40.0));
        EXPECT_LT (peak, 1.0f) << "a two-note chord leaves no headroom";
    }
}
