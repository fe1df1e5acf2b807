// A legacy bank file through the bank reader: the file test, every record, every program.
#include "tests/fuzz/FuzzSupport.h"

#include "patches/legacy/LegacyStateConverter.h"

// The results of the file test and the program reader are dropped: on arbitrary bytes they only
// have to return. The loop asks for every program index whatever the input's size, so indices
// beyond the end of a short file are tried too.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Morvex_LegacyStateConverter converter;
    const auto file = fuzz::writeInput(data, size, "input.pbk");
    converter.isLegacyFile(file);
    const auto bank = Morvex_LegacyStateConverter::loadBank(file);
    for (int i = 0; i < Morvex_LegacyStateConverter::programsPerBank; ++i)
    {
        const auto record = Morvex_LegacyStateConverter::getRecord(bank, i);
        fuzz::check(record.getSize() == Morvex_LegacyStateConverter::getBase64DecodedFromFile(file, i).getSize(),
                    "a record read from the file equals one cut from the loaded bank");
        converter.readLegacyProgram(record);
    }
    return 0;
}
