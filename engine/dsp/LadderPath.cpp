#include "engine/dsp/LadderPath.h"

#include "engine/dsp/PolyphaseIir2Designer.h"

#include <algorithm>
#include <array>
#include <vector>

namespace dsp
{
LadderPath::LadderPath()
{
    std::vector<double> sharp, soft;
    PolyphaseIir2Designer::compute_coefs (sharp, 0.01);
    PolyphaseIir2Designer::compute_coefs (soft, 0.2);
    _down4.set_coefs (sharp);
    _down2.set_coefs (soft);
    _up.set_coefs (soft);
}

void LadderPath::set_sample_rate (float fs)
{
    const double twice = 2.0 * fs;
    _ladder.set_sample_rate (4.0f * fs);
    _pre.set_first_order_design (1.0, 20.0 / 17.0, 1.0, 6.0 / 17.0, 10000.0, twice);
    _post.set_first_order_design (1.0, 0.0, 1.0, 10.0 / 9.0, 10000.0, twice);
}

void LadderPath::clear_buffers() noexcept
{
    _ladder.clear_buffers();
    _pre.clear_buffers();
    _post.clear_buffers();
    _up.clear_buffers();
    _down4.clear_buffers();
    _down2.clear_buffers();
}

void LadderPath::process (Job* jobs, int count) noexcept
{
    for (int i = 0; i < count; ++i)
        jobs[i].path->run (jobs[i]);
}

void LadderPath::run (const Job& job) noexcept
{
    std::array<float, 128> w;
    std::array<float, 256> fast;
    int clear = 0;
    for (int position = 0; position < job.length;)
    {
        while (clear < job.numClears && job.clears[clear].position <= position)
        {
            clear_buffers();
            _ladder.set_gain (job.clears[clear].gain);
            ++clear;
        }
        int end = std::min (job.length, position + 64);
        if (clear < job.numClears)
            end = std::min (end, job.clears[clear].position);
        const int n = end - position;
        std::copy (job.mix + 2 * position, job.mix + 2 * end, w.begin());
        _pre.process_block (w.data(), 2 * n);
        _up.process_block (fast.data(), w.data(), 2 * n);
        for (int j = 0; j < n; ++j)
        {
            _ladder.set_coefs (job.coefs[position + j]);
            _ladder.process_block (fast.data() + 4 * j, 4);
        }
        _down4.process_block (w.data(), fast.data(), 2 * n);
        _post.process_block (w.data(), 2 * n);
        _down2.process_block (job.out + position, w.data(), n);
        position = end;
    }
    for (; clear < job.numClears; ++clear)
    {
        clear_buffers();
        _ladder.set_gain (job.clears[clear].gain);
    }
}
} // namespace dsp
