#pragma once

// One channel's state of a framework IIR filter of order 1 or 2, stepped by hand in the
// framework's transposed direct form II arithmetic on its normalised coefficients, with its
// flush of tiny states after a block. Several of them can share one loop over a block, so
// their recursions overlap, and still give the framework filter's output exactly.
struct TdfSection
{
    float s1 = 0.0f;
    float s2 = 0.0f;

    // Coefficients b0, b1, b2, a1, a2.
    float stepSecondOrder(const float* c, float x) noexcept
    {
        const float y = (x * c[0]) + s1;
        s1 = (x * c[1]) - (y * c[3]) + s2;
        s2 = (x * c[2]) - (y * c[4]);
        return y;
    }

    // Coefficients b0, b1, a1.
    float stepFirstOrder(const float* c, float x) noexcept
    {
        const float y = x * c[0] + s1;
        s1 = (x * c[1]) - (y * c[2]);
        return y;
    }

    void flush() noexcept
    {
        snap(s1);
        snap(s2);
    }

    void reset() noexcept { s1 = s2 = 0.0f; }

private:
    static void snap(float& v) noexcept
    {
        if (! (v < -1.0e-8f || v > 1.0e-8f))
            v = 0.0f;
    }
};
