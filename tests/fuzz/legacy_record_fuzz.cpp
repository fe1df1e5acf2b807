// A legacy program record through the record reader.
#include "patches/legacy/LegacyStateConverter.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Morvex_LegacyStateConverter converter;
    converter.readLegacyProgram(juce::MemoryBlock(data, size));
    return 0;
}
