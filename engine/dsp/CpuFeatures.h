#pragma once

namespace dsp::cpu
{
// Whether this processor runs AVX2, for the paths that read or compute wider where it can;
// decided once, at start-up, so no first call on the audio thread waits for it.
bool hasAvx2() noexcept;
} // namespace dsp::cpu
