// A legacy preset file through the preset reader: the file test, the record, the program.
#include "tests/fuzz/FuzzSupport.h"

#include "patches/legacy/LegacyStateConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Morvex_LegacyStateConverter converter;
    const auto file = fuzz::writeInput(data, size, "input.aupreset");
    converter.isLegacyFile(file);
    converter.validateAuPreset(file);
    converter.readLegacyProgram(Morvex_LegacyStateConverter::readAuPresetRecord(file));
    return 0;
}
