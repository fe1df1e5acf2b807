#pragma once

#include <vector>

namespace dsp
{
// Designs the all-pass coefficients of a polyphase IIR half-band filter with
// 69 dB stop-band attenuation (elliptic design, computed in double).
class PolyphaseIir2Designer
{
public:
    // transition: width of the transition band as a fraction of the higher
    // rate (0 .. 0.5). Resizes coefs to the number of coefficients.
    static void compute_coefs (std::vector<double>& coefs, double transition);
};

} // namespace dsp
