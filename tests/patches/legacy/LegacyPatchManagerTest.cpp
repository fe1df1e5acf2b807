/*
 * Runs whole conversions on scratch folders and counts the XML files they leave. The fixture
 * writes a bank and a preset into the patch folder before a test creates the manager. A call to
 * convertLegacyPatches works on what the previous scan found and then rescans, so both tests need
 * a first call that converts nothing before the second has files to work on.
 */
#include "tests/patches/PatchManagerFixture.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include <gtest/gtest.h>

using namespace legacy_fixtures;

namespace
{
juce::MemoryBlock namedProgram(const std::string& name, Bytes chunks = legacyChunks())
{
    RecordContent content;
    content.name = name;
    content.chunks = std::move(chunks);
    content.params = indexedValues(697);
    return makeRecord(content);
}

/** Legacy files beside the patches of a manager built on scratch folders. */
class LegacyConversionRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::vector<juce::MemoryBlock> records;
        // Program 10 carries a PIID other than the one in legacyChunks and no further chunks, so
        // it is refused and 63 of the 64 remain.
        for (int i = 0; i < 64; ++i)
            records.push_back(namedProgram("Lead " + std::to_string(i), i == 10 ? chunk("PIID", text("ABCD")) : legacyChunks()));
        write("Leads.pbk", makeBank(records));
        const auto preset = makeAuPreset(namedProgram("Pad"));
        write("Warm Pad.aupreset", juce::MemoryBlock(preset.toRawUTF8(), preset.getNumBytesAsUTF8()));
    }

    void write(const juce::String& name, const juce::MemoryBlock& bytes)
    {
        ASSERT_TRUE(rig.patchFolder.getChildFile(name).replaceWithData(bytes.getData(), bytes.getSize()));
    }

    int patchFilesIn(const juce::File& folder) const
    {
        // Looks at this folder alone, not its subfolders, and the pattern keeps the legacy sources
        // out of the count.
        return folder.findChildFiles(juce::File::findFiles, false, "*.xml").size();
    }

    PatchManagerTesting::Rig rig;
};

// Requests a stop once progress has been reported the given number of times. With 3, the third
// setProgress call makes isStopRequested true.
struct StopAfter : KV_TaskProgress
{
    explicit StopAfter(int steps) : steps(steps) {}
    bool isStopRequested() const override { return shown >= steps; }
    void setProgress(double) override { ++shown; }

    int steps, shown = 0;
};
} // namespace

TEST_F(LegacyConversionRun, ConvertsWhatTheLastScanFoundIntoTheUserFolderByDefault)
{
    auto& manager = rig.createManager();

    // The scan made while the manager was built has no legacy test yet: nothing to convert,
    // but the run's own rescan finds the two legacy files.
    manager.convertLegacyPatches(nullptr, {});
    EXPECT_EQ(patchFilesIn(rig.patchFolder), 0);

    manager.convertLegacyPatches(nullptr, {});
    EXPECT_EQ(patchFilesIn(rig.patchFolder), 64) << "63 programs of the bank and the preset";
    EXPECT_TRUE(rig.patchFolder.getChildFile("Warm Pad.xml").existsAsFile());
    EXPECT_TRUE(rig.patchFolder.getChildFile("Lead 0.xml").existsAsFile());
    EXPECT_FALSE(rig.patchFolder.getChildFile("Lead 10.xml").existsAsFile());
}

TEST_F(LegacyConversionRun, StopRequestLeavesTheRestUnconvertedAndStillRescans)
{
    auto& manager = rig.createManager();
    // This call serves for its rescan; it names another folder so that the output folder counted
    // below belongs to the stopped run.
    manager.convertLegacyPatches(nullptr, rig.scratch.file("Elsewhere").getFullPathName());
    const auto output = rig.scratch.file("Converted");

    StopAfter stop(3);
    manager.convertLegacyPatches(&stop, output.getFullPathName());
    // Three reported steps match three written patches, out of 64 that could be converted.
    EXPECT_EQ(patchFilesIn(output), 3);
}
