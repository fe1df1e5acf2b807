/*
 * Runs whole conversions from source files to patch files on disk and reads the results back. Each
 * test builds records in memory, wraps them as a bank or a preset, writes them to a sources folder
 * and passes them to the fixture's convert, which feeds a LegacyConverter with a recording writer.
 * The report, the progress values, the paths handed to the writer and the contents of the target
 * folder are then checked against each other. A bank counts as 64 steps and a preset as one, and
 * many expected totals rest on that.
 */
#include "patches/legacy/LegacyConverter.h"
#include "patches/PatchFile.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include <gtest/gtest.h>

using namespace legacy_fixtures;

namespace
{
// Values that differ per program and per index, so a mix-up of either shows.
float valueOf(int program, int index) { return (float) (index + 1) / 1000.0f + (float) program; }

// The default chunks make a record that converts; tests pass other chunks to make one that must be
// refused.
juce::MemoryBlock program(int number, const std::string& name, Bytes chunks = legacyChunks())
{
    RecordContent content;
    content.name = name;
    content.chunks = std::move(chunks);
    for (int i = 0; i < 697; ++i)
        content.params.push_back(valueOf(number, i));
    return makeRecord(content);
}

// A negative stopAfterSteps never stops. With 3, shouldStop turns true once three progress values
// have been recorded, so the stop depends on finished steps and not on time.
struct RecordingProgress : LegacyConverter::Progress
{
    bool shouldStop() override { return stopAfterSteps >= 0 && (int) values.size() >= stopAfterSteps; }
    void setProgress(double proportion) override { values.push_back(proportion); }

    int stopAfterSteps = -1;
    std::vector<double> values;
};

// Holds the state that a test's conversions share. Files handed to the writer add up over several
// convert calls in one test, and the target folder is not emptied between them.
class LegacyConversion : public TempFolderTest
{
protected:
    // The base must run first because it provides the folder used here. Only the sources folder is
    // created; the target is left missing so that a test can tell whether a conversion made it.
    void SetUp() override
    {
        TempFolderTest::SetUp();
        sources = folder.getChildFile("sources");
        target = folder.getChildFile("converted");
        ASSERT_TRUE(sources.createDirectory());
    }

    LegacyConverter::Report convert(const juce::Array<juce::File>& files, LegacyConverter::Progress* progress = nullptr)
    {
        // Records the path the converter asked for before writeUnique chooses the final one, so
        // two entries can be equal although two different files are written.
        LegacyConverter converter { reader, table, [this](juce::ValueTree& patch, const juce::File& file) {
                                       handedToWriter.add(file);
                                       return PatchFile::writeUnique(patch, file, [](const juce::String&) { return false; });
                                   } };
        return converter.convert(files, target, progress);
    }

    juce::File source(const juce::String& name, const juce::MemoryBlock& bytes) const
    {
        auto file = sources.getChildFile(name);
        // A failed write is reported as a test failure here, but the file is still returned and
        // the test goes on.
        EXPECT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
        return file;
    }

    juce::File sourceText(const juce::String& name, const juce::String& content) const
    {
        return source(name, juce::MemoryBlock(content.toRawUTF8(), content.getNumBytesAsUTF8()));
    }

    juce::Array<juce::File> everythingInTarget() const
    {
        // Includes folders and files of any extension, so a leftover temporary file would show in
        // the count.
        return target.findChildFiles(juce::File::findFilesAndDirectories, true, "*");
    }

    static juce::ValueTree param(const juce::ValueTree& patch, const juce::String& id)
    {
        // An id that is not found gives an invalid tree, whose value would read as zero; check
        // isValid first where that matters.
        return patch.getChildWithName("parameter_data").getChildWithProperty("id", id);
    }

    Morvex_LegacyStateConverter reader;
    const vaxo::LegacyParameterMap table = vaxo::makeLegacyParameterMap();
    juce::Array<juce::File> handedToWriter;
    juce::File sources, target;
};
} // namespace

TEST_F(LegacyConversion, BankWithOneFailingProgramGives63PatchesOfItsCollection)
{
    std::vector<juce::MemoryBlock> records;
    // Program 10 gets a single chunk with another product code and must be skipped, which leaves
    // 63 of 64.
    for (int i = 0; i < 64; ++i)
        records.push_back(program(i, ("Lead " + juce::String(i)).toStdString(), i == 10 ? chunk("PIID", text("ABCD")) : legacyChunks()));

    RecordingProgress progress;
    const auto report = convert({ source("Leads.pbk", makeBank(records)) }, &progress);

    EXPECT_EQ(report.written, 63);
    EXPECT_EQ(report.skipped, 1);
    EXPECT_EQ(report.failedWrites, 0);
    ASSERT_EQ(progress.values.size(), 64u) << "a failing program still counts as a step";
    EXPECT_DOUBLE_EQ(progress.values.front(), 1.0 / 64.0);
    EXPECT_DOUBLE_EQ(progress.values.back(), 1.0);
    EXPECT_EQ(everythingInTarget().size(), 63);
    EXPECT_FALSE(target.getChildFile("Lead 10.xml").exists());

    // Takes the first and last programs and both neighbours of the failing one: if the failure
    // shifted later programs, 11 would hold the wrong values.
    for (int i : { 0, 9, 11, 37, 63 })
    {
        const auto patch = PatchFile::read(target.getChildFile("Lead " + juce::String(i) + ".xml"));
        ASSERT_TRUE(patch.isValid()) << i;
        const auto metadata = patch.getChildWithName("metadata");
        EXPECT_EQ(metadata["name"].toString(), "Lead " + juce::String(i));
        EXPECT_EQ(metadata["collection"].toString(), "Leads");
        EXPECT_EQ(metadata["instrument"].toString(), "Morvex3");
        EXPECT_EQ(patch.getChildWithName("parameter_data").getNumChildren(), 697);

        for (int index : { 0, 4, 12, 13, 101, 493, 555, 617, 696 })
        {
            const auto entry = param(patch, table.at(index));
            ASSERT_TRUE(entry.isValid()) << table.at(index);
            // The value comes back from the file as text and is narrowed to float, so the match is
            // exact: program 37, index 4 must give the same float as 37.005.
            EXPECT_EQ((float) entry["value"].toString().getDoubleValue(), valueOf(i, index)) << table.at(index);
        }
    }
}

TEST_F(LegacyConversion, ConvertedPatchesCarryTheTemplateMacros)
{
    convert({ sourceText("Warm Pad.aupreset", makeAuPreset(program(0, "ignored"))) });
    const auto macros = PatchFile::read(target.getChildFile("Warm Pad.xml")).getChildWithName("macro_data");

    ASSERT_EQ(macros.getNumChildren(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(macros.getChild(i).getType().toString(), "macro" + juce::String(i + 1));
        EXPECT_EQ(macros.getChild(i)["name"].toString(), "Macro " + juce::String(i + 1));
        EXPECT_EQ(macros.getChild(i).getNumChildren(), 0);
    }
}

TEST_F(LegacyConversion, PresetBecomesAPatchNamedAfterItsFileInLegacy)
{
    RecordingProgress progress;
    // The record carries a name of its own, which must lose to the file name; in a bank the
    // program's name is used instead.
    const auto report = convert({ sourceText("Warm Pad.aupreset", makeAuPreset(program(3, "Record Name"))) }, &progress);

    EXPECT_EQ(report.written, 1);
    EXPECT_EQ(progress.values, std::vector<double> { 1.0 });
    ASSERT_EQ(handedToWriter.size(), 1);
    EXPECT_EQ(handedToWriter[0], target.getChildFile("Warm Pad.xml"));

    const auto patch = PatchFile::read(target.getChildFile("Warm Pad.xml"));
    EXPECT_EQ(patch.getChildWithName("metadata")["name"].toString(), "Warm Pad");
    EXPECT_EQ(patch.getChildWithName("metadata")["collection"].toString(), "Legacy");
    // Ties this id to index 12 of the parameter table, so the expected value is 3.013.
    EXPECT_EQ((float) param(patch, "VCO1PwmDepthEnvAmp")["value"].toString().getDoubleValue(), valueOf(3, 12));
}

TEST_F(LegacyConversion, DamagedFilesConvertNothingAndLeaveNothingBehind)
{
    auto truncatedBank = makeBank({ program(0, "A") });
    truncatedBank.setSize(11379);
    const auto good = juce::Base64::toBase64(program(0, "A").getData(), recordSize);

    // The last two cases declare a false length for a two-byte chunk and put valid chunks behind
    // it; those must not rescue the record.
    const std::pair<const char*, juce::MemoryBlock> badRecords[] {
        { "wrong product code", program(0, "A", chunk("PIID", text("MVXK0001"))) },
        { "repeated chunk", program(0, "A", join({ legacyChunks(), chunk("MISC", text("again!")) })) },
        { "empty chunk area", program(0, "A", {}) },
        { "negative length", program(0, "A", join({ chunk("MISC", text("ab"), -2), legacyChunks() })) },
        { "huge chunk length", program(0, "A", join({ chunk("MISC", text("ab"), 0x40000000), legacyChunks() })) },
    };

    for (const auto& [what, record] : badRecords)
    {
        // Each record is tried in both containers: 64 bank programs and one preset make the 65
        // skipped steps.
        const auto report = convert({ source(juce::String(what) + ".pbk", makeBank(std::vector(64, record))),
                                      sourceText(juce::String(what) + ".aupreset", makeAuPreset(record)) });
        EXPECT_EQ(report.written, 0) << what;
        EXPECT_EQ(report.skipped, 65) << what;
    }

    // Dropping eight Base64 characters loses the end of the record, and "!" is outside the Base64
    // alphabet. JUCE treats replacing a file with no bytes as deleting it, so Missing.pbk names a
    // file that does not exist.
    const auto report = convert({ source("Truncated.pbk", truncatedBank),
                                  sourceText("Truncated.aupreset", "<key>Object Chunk</key><data>" + good.dropLastCharacters(8) + "</data>"),
                                  sourceText("Garbage.aupreset", "<key>Object Chunk</key><data>" + good.replaceSection(100, 1, "!") + "</data>"),
                                  source("Missing.pbk", {}) });
    EXPECT_EQ(report.written, 0);
    // The target is shared by the whole test, so this also covers the conversions in the loop
    // above.
    EXPECT_TRUE(everythingInTarget().isEmpty()) << "no patch and no temporary file";
}

TEST_F(LegacyConversion, ProgramNamesBecomeLegalFileNamesInsideTheTarget)
{
    // Separators and other illegal characters become "_", leading dots do too, and trailing dots
    // are dropped. In "../../escape" the slashes and the first two dots change, while the inner
    // dots stay and give "___.._escape".
    const std::pair<std::string, juce::String> names[] {
        { "../../escape", "___.._escape.xml" }, { "a/b\\c", "a_b_c.xml" },  { "Pad: \"wide\"?", "Pad_ _wide__.xml" },
        { ".hidden", "_hidden.xml" },          { "dots...", "dots.xml" }, { "tab\there", "tab_here.xml" },
        { "~tilde", "~tilde.xml" }, // the framework reads a leading "~" as a home folder
    };

    std::vector<juce::MemoryBlock> records;
    for (const auto& entry : names)
        records.push_back(program(0, entry.first));
    // Nothing usable as a file name remains of these, so the programs are skipped rather than
    // given a substitute name.
    for (const char* unusable : { "", "   ", "..", "." })
        records.push_back(program(0, unusable));

    const auto report = convert({ source("Names.pbk", makeBank(records)) });
    EXPECT_EQ(report.written, (int) std::size(names));
    // Of the 57 skipped steps, 4 are the unusable names and 53 are bank slots that got no record
    // here.
    EXPECT_EQ(report.skipped, 64 - (int) std::size(names));

    for (const auto& [name, fileName] : names)
    {
        // The path is joined as text because getChildFile would not treat a name with a leading
        // "~" as a plain child.
        const juce::File file(target.getFullPathName() + "/" + fileName);
        ASSERT_TRUE(file.existsAsFile()) << fileName;
        EXPECT_EQ(PatchFile::read(file).getChildWithName("metadata")["name"].toString(),
                  juce::String::fromUTF8(name.c_str())) << "the patch keeps the program's name";
    }

    for (const auto& file : handedToWriter)
        EXPECT_EQ(file.getParentDirectory(), target) << file.getFullPathName();
    EXPECT_FALSE(folder.getChildFile("escape.xml").exists());
}

TEST_F(LegacyConversion, SameNamesInOneBankAreBothWritten)
{
    const auto report = convert({ source("Twins.pbk", makeBank({ program(1, "Bass"), program(2, "Bass") })) });
    EXPECT_EQ(report.written, 2);
    ASSERT_EQ(handedToWriter.size(), 2);
    // The converter asks for the same path twice; the writer resolves the clash by adding "(2)" to
    // the second file.
    EXPECT_EQ(handedToWriter[0], handedToWriter[1]);
    EXPECT_TRUE(target.getChildFile("Bass.xml").existsAsFile());
    EXPECT_TRUE(target.getChildFile("Bass(2).xml").existsAsFile());
}

TEST_F(LegacyConversion, StopDuringTheThirdProgramLeavesTheRestUnconverted)
{
    std::vector<juce::MemoryBlock> records;
    for (int i = 0; i < 64; ++i)
        records.push_back(program(i, ("P" + juce::String(i)).toStdString()));

    RecordingProgress progress;
    progress.stopAfterSteps = 3;
    const auto report = convert({ source("First.pbk", makeBank(records)), source("Second.pbk", makeBank(records)),
                                  sourceText("Later.aupreset", makeAuPreset(records[0])) },
                                &progress);

    EXPECT_TRUE(report.stopped);
    EXPECT_EQ(report.written, 3);
    EXPECT_EQ(progress.values.size(), 3u);
    // The total covers all the files given, even those never reached: 64 + 64 + 1 = 129, so three
    // steps end at about 0.023.
    EXPECT_NEAR(progress.values.back(), 3.0 / 129.0, 1e-12);
    EXPECT_FALSE(target.getChildFile("Later.xml").exists());
}

TEST_F(LegacyConversion, WithoutProgressEverythingIsConverted)
{
    // The extension is matched without regard to case, and the text file is passed over.
    const auto report = convert({ sourceText("A.aupreset", makeAuPreset(program(0, "x"))),
                                  sourceText("B.AUPRESET", makeAuPreset(program(1, "y"))),
                                  sourceText("notes.txt", "not legacy") });
    EXPECT_EQ(report.written, 2);
    // These paths need not exist, since the count goes by extension: 1 for the preset, 64 for the
    // bank and 0 for the xml file make 65.
    EXPECT_EQ(LegacyConverter::countSteps({ juce::File("/a.aupreset"), juce::File("/b.PBK"), juce::File("/c.xml") }), 65);
}

TEST_F(LegacyConversion, NoFilesTouchNothing)
{
    RecordingProgress progress;
    const auto report = convert({}, &progress);
    EXPECT_EQ(report.written, 0);
    EXPECT_TRUE(progress.values.empty());
    // With no input, even the target folder must not be created.
    EXPECT_FALSE(target.exists());
}

TEST_F(LegacyConversion, TargetFolderThatCannotBeMadeIsReported)
{
    const auto blocker = folder.getChildFile("blocker");
    ASSERT_TRUE(blocker.replaceWithText("a file where the folder should be"));
    // A path below a regular file can never become a folder, so creating the target fails; the
    // writer must then not be called at all.
    target = blocker.getChildFile("converted");

    const auto report = convert({ sourceText("A.aupreset", makeAuPreset(program(0, "x"))) });
    EXPECT_TRUE(report.folderUnavailable);
    EXPECT_EQ(report.written, 0);
    EXPECT_TRUE(handedToWriter.isEmpty());
}
