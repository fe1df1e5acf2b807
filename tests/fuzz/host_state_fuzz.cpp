// A host state block: restored, every parameter then finite and normalised, one block
// rendered, and the state saved and restored again.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProcessorHarness.h"

#include <cmath>

namespace
{
void checkParameters(Morvex3AudioProcessor& processor)
{
    for (auto* parameter : processor.getParameters())
    {
        const auto value = parameter->getValue();
        fuzz::check(std::isfinite(value) && value >= 0.0f && value <= 1.0f, "every parameter is finite in 0..1");
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto& processor = fuzz::processor();
    processor.setStateInformation(data, (int) size);
    fuzz::deliverMessages();
    checkParameters(processor);
    fuzz::renderOneBlock();

    juce::MemoryBlock saved;
    processor.getStateInformation(saved);
    fuzz::check(saved.getSize() > 8, "a saved state is not empty");
    processor.setStateInformation(saved.getData(), (int) saved.getSize());
    fuzz::deliverMessages();
    checkParameters(processor);
    return 0;
}
