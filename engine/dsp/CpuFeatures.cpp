#include "engine/dsp/CpuFeatures.h"

namespace dsp::cpu
{
namespace
{
const bool avx2Supported = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();
} // namespace

bool hasAvx2() noexcept
{
    return avx2Supported;
}
} // namespace dsp::cpu
