#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// One voice's filter path (LadderPath and its kind) with the input a block recorded for it:
// the samples at 2 fs, one set of coefficients per voice sample and the clears asked for on
// the way, handed to Path::process as one job; then the path's output for the block.
template <class Path>
class RecordedPath
{
public:
    using Job = typename Path::Job;
    using Coefs = typename Path::Coefs;
    using Clear = typename Path::Clear;

    // The path is made from pathArguments.
    template <typename... Arguments>
    explicit RecordedPath (int capacity, Arguments&&... pathArguments)
        : path (std::forward<Arguments> (pathArguments)...), mix (2 * (size_t) capacity), coefs ((size_t) capacity),
          out ((size_t) capacity), clears ((size_t) capacity + 1)
    {
    }

    Path& get() noexcept { return path; }

    // Recording starts empty: clears now wait for their place in the input.
    void begin() noexcept
    {
        length = 0;
        numClears = 0;
        recording = true;
    }

    // Room for n more voice samples: 2 n input samples and n coefficient sets. Returns the
    // offset of the first in the path's output.
    int append (int n, float*& input, Coefs*& coefficients) noexcept
    {
        const int offset = length;
        input = mix.data() + 2 * offset;
        coefficients = coefs.data() + offset;
        length += n;
        return offset;
    }

    // Every state starts again before the next recorded sample; outside a recording at once.
    void clear (Clear c) noexcept
    {
        if (! recording)
        {
            path.clear_buffers();
            return;
        }
        c.position = length;
        // Two clears with no sample between them act as the last one.
        if (numClears > 0 && clears[numClears - 1].position == length)
            clears[numClears - 1] = c;
        else
            clears[numClears++] = c;
    }

    bool hasWork() const noexcept { return length > 0 || numClears > 0; }
    Job job() noexcept { return { &path, mix.data(), coefs.data(), out.data(), length, clears.data(), (int) numClears }; }
    // After the job ran.
    void finish() noexcept
    {
        numClears = 0;
        recording = false;
    }
    void runAlone() noexcept
    {
        if (hasWork())
        {
            auto j = job();
            Path::process (&j, 1);
        }
        finish();
    }

    const float* output (int offset) const noexcept { return out.data() + offset; }

private:
    Path path;
    std::vector<float> mix;
    std::vector<Coefs> coefs;
    std::vector<float> out;
    std::vector<Clear> clears;
    int length = 0;
    size_t numClears = 0;
    bool recording = false;
};
