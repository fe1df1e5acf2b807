// A patch file through the patch manager's load, then one rendered block.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProcessorHarness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& processor = fuzz::processor();
    const auto file = fuzz::writeInput(data, size, "input.xml");
    processor.getPatchManager()->loadPatch(file.getFullPathName());
    fuzz::deliverMessages();
    fuzz::renderOneBlock();
    return 0;
}
