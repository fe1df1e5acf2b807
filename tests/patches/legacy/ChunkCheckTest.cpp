/*
 * Pins how BankConverter judges the chunk area of a program. The tests join chunks into an area,
 * put it into a slot and ask convert_prog or convert_bank for the verdict. An area needs a PIID
 * chunk with the expected product code, known tags may not repeat, and odd lengths count as the
 * even number below. The converter also keeps the payload positions of the program it checked
 * last, so these have to be read before the next check.
 */
#include "patches/legacy/BankConverter.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include <gtest/gtest.h>

using namespace legacy_fixtures;

namespace
{
vaxo::ProgramSlot slotWithChunks(const Bytes& chunks)
{
    vaxo::ProgramSlot slot;
    slot.chunks = chunks;
    return slot;
}

const Bytes piid = chunk("PIID", text("MVXL1234"));
} // namespace

TEST(ChunkCheck, TableOfChunkAreas)
{
    struct Case
    {
        const char* what;
        Bytes area;
        bool passes;
    };
    // The third argument of chunk sets the length in the header apart from the payload really
    // given. Length 7 over six bytes steps over 6, so the PIID behind it is found; 0x7ffffffe
    // steps out of the area, so the PIID behind it is not reached.
    const Case cases[] {
        { "product code alone", piid, true },
        { "every known tag once",
          join({ chunk("MISC", text("mi")), piid, chunk("AUTN", text("au")), chunk("VERS", text("v1")),
                 chunk("MMST", text("mm")), chunk("LPST", text("lp")) }),
          true },
        { "empty area", {}, false },
        { "no PIID", join({ chunk("MISC", text("mi")), chunk("VERS", text("v1")) }), false },
        { "fourth byte of the code differs", chunk("PIID", text("MVXM")), false },
        { "PIID payload of two bytes", join({ chunk("PIID", text("MV")), chunk("ABCD", {}) }), false },
        { "PIID length 3 counts as 2", join({ chunk("PIID", text("MVXL"), 3) }), false },
        { "PIID payload cut off by the area end", join({ chunk("PIID", text("MV"), 4) }), false },
        { "two VERS chunks", join({ piid, chunk("VERS", text("11")), chunk("VERS", text("22")) }), false },
        { "second PIID after a matching one", join({ piid, chunk("PIID", text("MVXL")) }), false },
        { "unknown tag twice", join({ chunk("ABCD", text("xx")), chunk("ABCD", text("yy")), piid }), true },
        { "negative length", join({ chunk("MISC", text("abcd"), -4), piid }), false },
        { "odd length 7 steps over six payload bytes", join({ chunk("ABCD", text("123456"), 7), piid }), true },
        { "last chunk's payload runs past the end", join({ piid, chunk("ABCD", text("12"), 1000) }), true },
        { "huge length hides the PIID behind it", join({ chunk("ABCD", text("12"), 0x7ffffffe), piid }), false },
        { "trailing bytes shorter than a header", join({ piid, text("PII") }), true },
        { "tags compared by case", join({ chunk("piid", text("MVXL")) }), false },
    };

    // One converter serves the whole table, so a verdict that depended on the area before it would
    // show.
    BankConverter converter;
    for (const auto& c : cases)
        EXPECT_EQ(converter.convert_prog(slotWithChunks(c.area)), c.passes) << c.what;
}

TEST(ChunkCheck, RecordsPayloadPositionsOfTheLastProgramChecked)
{
    BankConverter converter;
    const auto area = join({ chunk("MISC", text("mi")), piid, chunk("VERS", text("ver1")), chunk("LPST", {}) });
    ASSERT_TRUE(converter.convert_prog(slotWithChunks(area)));

    const auto& positions = converter.lastCheckedChunks();
    // Positions point behind the 8-byte chunk header. MISC takes 8 + 2 = 10 bytes, PIID 16 and
    // VERS 12, which puts the payload of VERS at 34 and that of LPST at 46.
    EXPECT_EQ(positions.misc, 8u);
    EXPECT_EQ(positions.vers, 10u + 16u + 8u);
    EXPECT_EQ(positions.lpst, 10u + 16u + 12u + 8u);
    EXPECT_FALSE(positions.mmst.has_value());
    EXPECT_FALSE(positions.autn.has_value());
    EXPECT_EQ(positions.midiVT.getType().toString(), "midiVT");

    EXPECT_FALSE(converter.convert_prog(slotWithChunks({})));
    EXPECT_FALSE(converter.lastCheckedChunks().misc.has_value()) << "positions are cleared for every check";
}

TEST(ChunkCheck, BankPassesOnItsFirstOfExactly64Programs)
{
    BankConverter converter;
    vaxo::BankManager bank;
    bank.slots.resize(64);
    EXPECT_FALSE(converter.convert_bank(bank));

    // Just the first slot gets chunks; the other 63 stay empty and the bank passes all the same.
    bank.slots.front().chunks = piid;
    EXPECT_TRUE(converter.convert_bank(bank));

    // The first program would still pass, so the refusal comes from the count of 63.
    bank.slots.pop_back();
    EXPECT_FALSE(converter.convert_bank(bank));

    bank.slots.clear();
    EXPECT_FALSE(converter.convert_bank(bank));
}
