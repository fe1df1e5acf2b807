/*
 * Pins how old preset and bank files are read and recognised. A preset goes through three stages:
 * the first data element is found, tabs and line feeds are removed, and base64_decode turns the
 * rest into a record, which then has to pass the chunk check. A bank holds raw records behind a
 * header; they are taken out by index, and the first one decides whether the file is recognised.
 * The helpers build records that pass or fail that check, and the tests damage the files around
 * them.
 */
#include "patches/legacy/LegacyStateConverter.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include <gtest/gtest.h>

using namespace legacy_fixtures;

namespace
{
std::string asString(const juce::MemoryBlock& block)
{
    // Takes the length from the block, so zero bytes inside it survive the comparison.
    return { static_cast<const char*>(block.getData()), block.getSize() };
}

juce::MemoryBlock failingRecord()
{
    RecordContent content;
    // The record is well formed and fails through its product code alone.
    content.chunks = join({ chunk("PIID", text("XXXX")) });
    return makeRecord(content);
}

std::vector<juce::MemoryBlock> passingRecords(int count)
{
    std::vector<juce::MemoryBlock> records;
    for (int i = 0; i < count; ++i)
    {
        RecordContent content;
        // The names differ by index, so a record read from the wrong place does not compare equal.
        content.name = ("Program " + juce::String(i)).toStdString();
        records.push_back(makeRecord(content));
    }
    return records;
}
} // namespace

TEST(LegacyBase64, DecodesUpToTheFirstForeignCharacter)
{
    // Four characters give three bytes, and a rest of 3, 2 or 1 characters gives 2, 1 or none. A
    // space, a line end or "=" stops the decoding, so "TW Fu" yields the one byte of "TW" and what
    // follows is ignored.
    const std::pair<std::string, std::string> cases[] {
        { "TWFu", "Man" }, { "TWE", "Ma" },     { "TQ", "M" },          { "T", "" },
        { "", "" },        { "TWFu=TWFu", "Man" }, { "TW Fu", "M" },     { "TWFu\r\nTWFu", "Man" },
        { "TWE=", "Ma" },  { "TQ==", "M" },     { "+/+/", "\xfb\xff\xbf" },
    };
    for (const auto& [input, expected] : cases)
        EXPECT_EQ(asString(base64_decode(input)), expected) << input;
}

TEST(LegacyBase64, FullRecordWithPaddingDecodesToOneRecord)
{
    const auto record = makeRecord({});
    const auto base64 = juce::Base64::toBase64(record.getData(), record.getSize()).toStdString();
    // 15152 characters are 3788 groups of four, which hold at most 11364 bytes.
    ASSERT_EQ(base64.size(), 15152u);
    EXPECT_EQ(base64_decode(base64 + "=="), record);
    // The "=" stops the decoding after 400 characters: 400 / 4 * 3 = 300 bytes.
    EXPECT_EQ(base64_decode(base64.substr(0, 400) + "=" + base64.substr(400)).getSize(), 300u);
}

TEST(LegacyBase64, OnlyTabsAndLineFeedsAreRemoved)
{
    // The space, the carriage return and "=" stay in the text, and base64_decode stops at the
    // first of them.
    EXPECT_EQ(Morvex_LegacyStateConverter::removeNonBase64Chars("\tAB\nC D\r\n=\t"), "ABC D\r=");
}

using LegacyPresetFile = TempFolderTest;

TEST_F(LegacyPresetFile, RecordIsTheTextOfTheFirstDataElement)
{
    using C = Morvex_LegacyStateConverter;
    const auto key = juce::String("<key>Object Chunk</key>");
    // The second data element is ignored. The cases below show that text before the element and a
    // missing end tag do no harm, while an upper-case tag or another key in front gives an empty
    // record.
    EXPECT_EQ(asString(C::readAuPresetRecord(writeText("a.aupreset", key + "<data>TWFu</data><data>TQ</data>"))), "Man");
    EXPECT_EQ(asString(C::readAuPresetRecord(writeText("b.aupreset", key + "x<data>\tTW\nFu"))), "Man");
    EXPECT_EQ(asString(C::readAuPresetRecord(writeText("c.aupreset", key + "<DATA>TWFu</DATA>"))), "");
    EXPECT_EQ(asString(C::readAuPresetRecord(writeText("d.aupreset", "<key>name</key>" + key + "<data>TWFu</data>"))), "");
    EXPECT_EQ(asString(C::readAuPresetRecord(folder.getChildFile("missing.aupreset"))), "");
    EXPECT_EQ(asString(C::readAuPresetRecord(juce::File())), "");
}

TEST_F(LegacyPresetFile, ValidationTable)
{
    const auto good = makeRecord({});
    const auto base64 = juce::Base64::toBase64(good.getData(), good.getSize());
    // Carriage returns are not removed, so lines ending in CR LF cut the decoding short. Four
    // base64 characters are three bytes, so the truncated and the overlong case miss the record
    // size by 3, and "@@@@" stops the decoding before the first byte.
    const std::pair<const char*, juce::String> cases[] {
        { "first key name", makeAuPreset(good, "name").replace("<key>name</key>", "<key>name</key><key>Object Chunk</key>") },
        { "key with a trailing space", makeAuPreset(good, "Object Chunk ") },
        { "key in other case", makeAuPreset(good, "object chunk") },
        { "lines ending in CR LF", makeAuPreset(good, "Object Chunk", "\r\n") },
        { "record failing the check", makeAuPreset(failingRecord()) },
        { "truncated base64", "<key>Object Chunk</key><data>" + base64.dropLastCharacters(4) + "</data>" },
        { "base64 one group too long", "<key>Object Chunk</key><data>" + base64 + "AAAA</data>" },
        { "garbage base64", "<key>Object Chunk</key><data>@@@@" + base64 + "</data>" },
        { "no data element", "<key>Object Chunk</key>" },
        { "empty file", "" },
    };

    Morvex_LegacyStateConverter converter;
    EXPECT_TRUE(converter.validateAuPreset(writeText("good.aupreset", makeAuPreset(good))));
    // The key and the data element are enough; the property list around them is not required.
    EXPECT_TRUE(converter.validateAuPreset(writeText("bare.aupreset", "<key>Object Chunk</key><data>" + base64 + "</data>")));

    for (const auto& [what, content] : cases)
        EXPECT_FALSE(converter.validateAuPreset(writeText("case.aupreset", content))) << what;

    EXPECT_FALSE(converter.validateAuPreset(folder.getChildFile("missing.aupreset")));
    EXPECT_FALSE(converter.validateAuPreset(folder)) << "a folder is no preset";
}

TEST_F(LegacyPresetFile, FarTooLargeFileIsNotReadIntoMemory)
{
    auto content = makeAuPreset(makeRecord({}));
    // The spaces alone reach the size limit, so the file exceeds it while the preset at its start
    // stays valid: the size is the one reason for the refusal.
    content << juce::String::repeatedString(" ", (int) Morvex_LegacyStateConverter::maxPresetFileSize);
    EXPECT_FALSE(Morvex_LegacyStateConverter().validateAuPreset(writeText("huge.aupreset", content)));
}

using LegacyBankFile = TempFolderTest;

TEST_F(LegacyBankFile, RecordsAreReadFromBehindTheHeader)
{
    auto records = passingRecords(64);
    // The header is filled with 0x5A, so a record read from the wrong offset would begin with
    // these bytes.
    const auto bank = writeFile("Bank.pbk", makeBank(records, 0x5A));

    EXPECT_EQ(Morvex_LegacyStateConverter::getBase64DecodedFromFile(bank, 0), records[0]);
    EXPECT_EQ(Morvex_LegacyStateConverter::getBase64DecodedFromFile(bank, 63), records[63]);
    // An index outside 0 to 63 gives an empty block.
    EXPECT_EQ(Morvex_LegacyStateConverter::getBase64DecodedFromFile(bank, 64).getSize(), 0u);
    EXPECT_EQ(Morvex_LegacyStateConverter::getBase64DecodedFromFile(bank, -1).getSize(), 0u);

    const auto loaded = Morvex_LegacyStateConverter::loadBank(bank);
    EXPECT_EQ(Morvex_LegacyStateConverter::getRecord(loaded, 37), records[37]);
}

TEST_F(LegacyBankFile, ShortBanksLoseOnlyTheirMissingRecords)
{
    auto bytes = makeBank(passingRecords(3));
    // One byte less makes the third record incomplete. It comes back empty rather than short, and
    // the two before it are not affected.
    bytes.setSize(bytes.getSize() - 1);
    const auto bank = writeFile("Short.pbk", bytes);
    const auto loaded = Morvex_LegacyStateConverter::loadBank(bank);

    EXPECT_EQ(Morvex_LegacyStateConverter::getRecord(loaded, 1).getSize(), recordSize);
    EXPECT_EQ(Morvex_LegacyStateConverter::getRecord(loaded, 2).getSize(), 0u);
    EXPECT_EQ(Morvex_LegacyStateConverter::getBase64DecodedFromFile(bank, 2).getSize(), 0u);
}

TEST_F(LegacyBankFile, BytesBehindTheLastRecordAreNotRead)
{
    auto bytes = makeBank(passingRecords(64));
    bytes.append(std::string(50000, 'z').data(), 50000);
    const auto loaded = Morvex_LegacyStateConverter::loadBank(writeFile("Long.pbk", bytes));
    // The 50000 extra bytes are left in the file: the loaded block ends at bankSize.
    EXPECT_EQ(loaded.getSize(), Morvex_LegacyStateConverter::bankSize);
}

TEST_F(LegacyBankFile, RecognisedByItsFirstRecordWhateverItsHeader)
{
    Morvex_LegacyStateConverter converter;
    auto records = passingRecords(64);
    EXPECT_TRUE(converter.isLegacyFile(writeFile("Zeros.pbk", makeBank(records, 0x00))));
    EXPECT_TRUE(converter.isLegacyFile(writeFile("Ones.pbk", makeBank(records, 0xFF))));
    EXPECT_TRUE(converter.isLegacyFile(writeFile("CAPITALS.PBK", makeBank(records))));
    // A bank of one record is enough, since just the first is looked at.
    EXPECT_TRUE(converter.isLegacyFile(writeFile("One.pbk", makeBank({ records[0] }))));

    // The other 63 records would pass, but they do not help when the first one fails.
    auto firstFails = records;
    firstFails[0] = failingRecord();
    EXPECT_FALSE(converter.isLegacyFile(writeFile("FirstFails.pbk", makeBank(firstFails))));

    auto truncated = makeBank({ records[0] });
    truncated.setSize(11379);
    EXPECT_FALSE(converter.isLegacyFile(writeFile("Truncated.pbk", truncated)));

    // The content is that of a good bank, so the extension alone leads to the refusal.
    EXPECT_FALSE(converter.isLegacyFile(writeFile("Bank.mmm", makeBank(records))));
    EXPECT_FALSE(converter.isLegacyFile(writeFile("Bank.xml", makeBank(records))));
    EXPECT_FALSE(converter.isLegacyFile(folder.getChildFile("Missing.pbk")));
}

TEST_F(LegacyBankFile, PresetsAreRecognisedByTheirExtensionInAnyCase)
{
    Morvex_LegacyStateConverter converter;
    const auto preset = makeAuPreset(makeRecord({}));
    EXPECT_TRUE(converter.isLegacyFile(writeText("Warm Pad.aupreset", preset)));
    EXPECT_TRUE(converter.isLegacyFile(writeText("LOUD.AUPRESET", preset)));
    // The same text as in the two accepted files, so the content does not make up for a foreign
    // extension.
    EXPECT_FALSE(converter.isLegacyFile(writeText("Warm Pad.plist", preset)));
}
