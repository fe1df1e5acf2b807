/*
 * Decides whether AVX2 code may run, combining the processor's capability, read once during static
 * initialisation, with an atomic switch that nested scopes turn off and restore.
 */
#include "engine/dsp/CpuFeatures.h"

#include <atomic>

namespace dsp::cpu
{
namespace
{
const bool avx2Supported = []
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2") != 0;
}();

std::atomic<bool> avx2Allowed { true };
} // namespace

bool hasAvx2() noexcept
{
    return avx2Supported && avx2Allowed.load (std::memory_order_relaxed);
}

ScopedSse2Only::ScopedSse2Only() noexcept : previous (avx2Allowed.exchange (false)) {}

ScopedSse2Only::~ScopedSse2Only()
{
    avx2Allowed.store (previous);
}
} // namespace dsp::cpu
