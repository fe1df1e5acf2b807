#pragma once

// Code between these two is compiled for AVX2; it may run only where hasAvx2() is true.
#if defined(__clang__)
#define MORVEX_BEGIN_AVX2_CODE _Pragma ("clang attribute push(__attribute__((target(\"avx2\"))), apply_to = function)")
#define MORVEX_END_AVX2_CODE _Pragma ("clang attribute pop")
#else
#define MORVEX_BEGIN_AVX2_CODE _Pragma ("GCC push_options") _Pragma ("GCC target(\"avx2\")")
#define MORVEX_END_AVX2_CODE _Pragma ("GCC pop_options")
#endif

namespace dsp::cpu
{
// Whether this processor runs AVX2, for the paths that read or compute wider where it can;
// decided once, at start-up, so no first call on the audio thread waits for it.
bool hasAvx2() noexcept;

// While one lives, hasAvx2() answers false, so a test can hold the SSE2 paths against the
// wider ones on a machine that has both. Audio stopped.
class ScopedSse2Only
{
public:
    ScopedSse2Only() noexcept;
    ~ScopedSse2Only();
    ScopedSse2Only (const ScopedSse2Only&) = delete;
    ScopedSse2Only& operator= (const ScopedSse2Only&) = delete;

private:
    bool previous;
};
} // namespace dsp::cpu
