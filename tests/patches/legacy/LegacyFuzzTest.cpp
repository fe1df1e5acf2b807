// Mutated records, banks and presets through the readers: nothing may read outside its input
// (the sanitizer build catches that) and every answer must be consistent with the layout.

#include "patches/legacy/LegacyStateConverter.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include <gtest/gtest.h>

using namespace legacy_fixtures;

namespace
{
// A record with several chunks and values, so mutations land on every field kind.
juce::MemoryBlock seedRecord()
{
    // The value count and the ten-byte MISC payload fix the chunk offsets that mutate aims at;
    // changing either means changing those offsets too.
    RecordContent content;
    content.params = indexedValues(697);
    content.chunks = join({ chunk("MISC", text("misc data!")), chunk("PIID", text("MVXL0001")), chunk("AUTN", text("me")),
                         chunk("VERS", text("30")), chunk("MMST", Bytes(40, 7)), chunk("LPST", Bytes(10, 1)) });
    return makeRecord(content);
}

// Applies one randomly chosen kind of damage in place. Truncating and growing change the block's
// size, so callers that mutate repeatedly must not rely on the earlier one.
void mutate(juce::MemoryBlock& block, juce::Random& random)
{
    const auto size = (int) block.getSize();
    // An earlier truncation can leave an empty block, and nextInt needs a limit above zero.
    if (size == 0)
        return;

    switch (random.nextInt(4))
    {
        case 0: // flip bytes anywhere
            // The range's end is exclusive, so this writes one to seven bytes; one of them may
            // happen to equal the old value.
            for (int n = random.nextInt({ 1, 8 }); --n >= 0;)
                block[(size_t) random.nextInt(size)] = (char) random.nextInt(256);
            break;
        case 1: // extreme values in the header fields and chunk lengths
        {
            // Bytes 4 to 11 hold the parameter offset, the parameter count and the chunk area's
            // length. The chunks start at 2864, so the last two entries are the top bytes of the
            // MISC length (2868) and, 18 bytes further on, of the PIID length (2886).
            const int hot[] { 4, 5, 6, 7, 8, 9, 10, 11, 12 + 64 + 4 * 697 + 4, 12 + 64 + 4 * 697 + 22 };
            // One byte is replaced at a time: 0x80 at byte 8 turns the chunk length negative, 0x7f
            // there makes it huge.
            const char extremes[] { 0, 0x7f, (char) 0x80, (char) 0xff, 1 };
            for (int n = random.nextInt({ 1, 4 }); --n >= 0;)
            {
                const auto at = (size_t) hot[random.nextInt((int) std::size(hot))];
                // The block may already be shorter than these offsets.
                if ((int) at < size)
                    block[at] = extremes[random.nextInt((int) std::size(extremes))];
            }
            break;
        }
        case 2: // truncate
            // The new size is between zero and size - 1, so at least one byte goes.
            block.setSize((size_t) random.nextInt(size));
            break;
        default: // grow with noise
            for (int n = random.nextInt({ 1, 64 }); --n >= 0;)
            {
                const char noise = (char) random.nextInt(256);
                block.append(&noise, 1);
            }
            break;
    }
}

void expectConsistent(const vaxo::ProgramSlot& slot)
{
    // 76 is the 12 bytes of fixed fields plus the 64 of the name; values and chunks have to fit in
    // what remains.
    EXPECT_LE(76 + 4 * slot.params.size() + slot.chunks.size(), recordSize);
    // One of the 64 name bytes is given up for the terminator, and the bound allows three UTF-8
    // bytes for each of the other 63.
    EXPECT_LE(slot.name.getNumBytesAsUTF8(), (size_t) 63 * 3);
}
} // namespace

TEST(LegacyFuzz, MutatedRecordsNeverReadOutsideThemselves)
{
    const auto seed = seedRecord();
    const auto map = vaxo::makeLegacyParameterMap();
    Morvex_LegacyStateConverter converter;
    // The untouched seed has to pass, or rejected mutations would prove nothing.
    ASSERT_TRUE(converter.readLegacyProgram(seed).has_value());
    BankConverter check;
    // A fixed seed makes a failing run repeatable.
    juce::Random random { 1234 };
    int passed = 0;

    for (int run = 0; run < 3000; ++run)
    {
        // Damage adds up over one to three mutations within a run, but the next run starts from
        // the intact seed.
        auto record = seed;
        for (int n = random.nextInt({ 1, 4 }); --n >= 0;)
            mutate(record, random);

        vaxo::ProgramSlot slot;
        // Reading the slot directly also exercises field reading, conversion and the parameter
        // tree for records that the converter turns down.
        if (slot.read_from_memory(record.getData(), record.getSize()) == vaxo::ProgramSlot::readOk)
        {
            expectConsistent(slot);
            check.convert_prog(slot);
            // The tree may be smaller than the value list, since mutated bytes can form a NaN or
            // infinity and those are left out.
            EXPECT_LE(slot.getParameterData(map).getNumChildren(), (int) slot.params.size());
        }

        if (const auto program = converter.readLegacyProgram(record))
        {
            ++passed;
            expectConsistent(*program);
            // A grown or truncated record must be refused even when its fields would still fit.
            EXPECT_EQ(record.getSize(), recordSize);
        }
    }

    // Without a single pass the checks inside the branch above would never have run.
    EXPECT_GT(passed, 0) << "some mutations keep a valid program";
    std::cout << "[          ] " << passed << " of 3000 mutated records still passed the check\n";
}

TEST(LegacyFuzz, MutatedBanksAndBase64NeverReadOutsideThemselves)
{
    Morvex_LegacyStateConverter converter;
    juce::Random random { 99 };
    const auto record = seedRecord();
    const auto base64 = juce::Base64::toBase64(record.getData(), record.getSize()).toStdString();

    for (int run = 0; run < 300; ++run)
    {
        std::vector<juce::MemoryBlock> records(3, record);
        for (auto& r : records)
            if (random.nextBool())
                mutate(r, random);

        auto bank = makeBank(records);
        // Mutating the assembled bank as well damages its header and size. A record that changed
        // its length beforehand has already shifted the boundaries of those behind it.
        mutate(bank, random);

        for (int i = 0; i < Morvex_LegacyStateConverter::programsPerBank; ++i)
        {
            const auto bytes = Morvex_LegacyStateConverter::getRecord(bank, i);
            // A position without a complete record must give an empty block, not a partial one.
            EXPECT_TRUE(bytes.getSize() == 0 || bytes.getSize() == recordSize);
            if (const auto program = converter.readLegacyProgram(bytes))
                expectConsistent(*program);
        }
    }

    for (int run = 0; run < 2000; ++run)
    {
        auto text = base64;
        for (int n = random.nextInt({ 1, 6 }); --n >= 0;)
        {
            // The text cannot run empty: at most five steps erase at most 19 characters each from
            // 15152.
            const auto at = (size_t) random.nextInt((int) text.size());
            switch (random.nextInt(3))
            {
                case 0: text[at] = (char) random.nextInt(256); break;
                case 1: text.erase(at, (size_t) random.nextInt(20)); break;
                // Mixes padding, whitespace, an invalid character and valid base64 characters; the
                // index stays below the literal's terminating zero.
                default: text.insert(at, 1, "=\t\n\r@A+/"[random.nextInt(8)]); break;
            }
        }

        const auto decoded = base64_decode(Morvex_LegacyStateConverter::removeNonBase64Chars(text));
        // Four characters carry three bytes. The bound uses the unfiltered length, and the extra
        // one allows for the integer division.
        EXPECT_LE(decoded.getSize(), text.size() * 3 / 4 + 1);
        // Either answer is acceptable here; the call just has to return without a fault.
        converter.readLegacyProgram(decoded);
    }
}

using LegacyFuzzFiles = TempFolderTest;

TEST_F(LegacyFuzzFiles, MutatedFilesAreRecognisedOrRejectedWithoutFault)
{
    Morvex_LegacyStateConverter converter;
    juce::Random random { 7 };
    const auto record = seedRecord();
    const auto preset = makeAuPreset(record);

    for (int run = 0; run < 100; ++run)
    {
        auto bank = makeBank({ record, record });
        mutate(bank, random);
        // The answer is not checked, because a mutated file may still be a valid one.
        converter.isLegacyFile(writeFile("Fuzz.pbk", bank));

        auto text = preset;
        // Puts one character with a code from 1 to 127 at this place and drops none, one or two of
        // the old ones, so text is inserted, replaced or shortened. Code zero is left out because
        // it would end the string.
        const auto at = random.nextInt(text.length());
        text = text.substring(0, at) + juce::String::charToString((juce::juce_wchar) random.nextInt({ 1, 128 }))
               + text.substring(at + random.nextInt(3));
        converter.isLegacyFile(writeText("Fuzz.aupreset", text));
    }
}
