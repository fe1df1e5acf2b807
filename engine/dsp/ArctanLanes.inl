// The shaper's arithmetic over one register of lanes. Arctan.cpp includes it once per
// instruction set, inside a namespace that defines the register type `Lanes`, its `width`
// and these operations on it:
//     set (double), add, sub, mul, div, bitAnd, bitAndNot (~a & b), bitOr, greater, atLeast,
//     allSet (mask), mantissaOf (u: u's mantissa under the exponent of 1), exponentOf (u: u's
//     biased exponent, as a double), previous (last, v: last, then each lane's left neighbour),
//     lastLane (v), load (floats), storeTimes (floats, v, gain: v in single precision, times gain).
// Every width runs the same operations in the same order, lane by lane, so all give the same bits.

inline Lanes select (Lanes mask, Lanes whereSet, Lanes elsewhere) noexcept
{
    return bitOr (bitAnd (mask, whereSet), bitAndNot (mask, elsewhere));
}

// c[0] + c[1] z + c[2] z^2 + ... + c[n - 1] z^(n - 1), n <= 12, in Estrin's order: pairs, then
// pairs of pairs, so the chain is a few steps deep instead of one step per coefficient.
inline Lanes polynomial (Lanes z, const double* c, int n) noexcept
{
    Lanes terms[6];
    int count = (n + 1) / 2;
    for (int k = 0; k < n; k += 2)
        terms[k / 2] = k + 1 < n ? add (set (c[k]), mul (z, set (c[k + 1]))) : set (c[k]);
    Lanes power = mul (z, z);
    for (; count > 1; count = (count + 1) / 2)
    {
        for (int k = 0; k < count; k += 2)
            terms[k / 2] = k + 1 < count ? add (terms[k], mul (power, terms[k + 1])) : terms[k];
        power = mul (power, power);
    }
    return terms[0];
}

// atan in every lane to within a few units in the last place: above 1 through
// pi/2 - atan(1/x), then around the nearest tan(k pi/12), where the series converges fast.
inline Lanes arctangent (Lanes x) noexcept
{
    // (-1)^k / (2k + 1), k = 1 .. 10: enough for |t| <= tan(pi/24).
    static constexpr double series[] { -1.0 / 3.0,  1.0 / 5.0,  -1.0 / 7.0,  1.0 / 9.0,  -1.0 / 11.0,
                                       1.0 / 13.0, -1.0 / 15.0, 1.0 / 17.0, -1.0 / 19.0, 1.0 / 21.0 };
    const Lanes signBit = set (-0.0);
    const Lanes one = set (1.0);
    const Lanes a = bitAndNot (signBit, x);
    const Lanes inverted = greater (a, one);
    const Lanes r = select (inverted, div (one, a), a);

    const Lanes near1 = greater (r, set (0.13165249758739585)); // tan(pi/24)
    const Lanes near2 = greater (r, set (0.41421356237309505)); // tan(3 pi/24)
    const Lanes near3 = greater (r, set (0.76732698797895998)); // tan(5 pi/24)
    const Lanes centre = select (near3, one, select (near2, set (0.57735026918962576), bitAnd (near1, set (0.26794919243112270))));
    const Lanes angle = select (near3, set (pi / 4.0), select (near2, set (pi / 6.0), bitAnd (near1, set (pi / 12.0))));
    const Lanes t = div (sub (r, centre), add (one, mul (r, centre)));
    const Lanes t2 = mul (t, t);
    const Lanes reduced = add (angle, add (t, mul (mul (t, t2), polynomial (t2, series, 10))));
    const Lanes magnitude = select (inverted, sub (set (pi / 2.0), reduced), reduced);
    return bitOr (magnitude, bitAnd (x, signBit));
}

// Natural logarithm in every lane of finite u >= 1, to within a few units in the last
// place: u = 2^e m with m in [sqrt(1/2), sqrt(2)], log m = 2 atanh((m - 1) / (m + 1)).
inline Lanes logarithm (Lanes u) noexcept
{
    // 1 / (2k + 1), k = 1 .. 11: enough for |s| <= (sqrt(2) - 1) / (sqrt(2) + 1).
    static constexpr double series[] { 1.0 / 3.0,  1.0 / 5.0,  1.0 / 7.0,  1.0 / 9.0,  1.0 / 11.0, 1.0 / 13.0,
                                       1.0 / 15.0, 1.0 / 17.0, 1.0 / 19.0, 1.0 / 21.0, 1.0 / 23.0 };
    Lanes m = mantissaOf (u);
    const Lanes large = greater (m, set (1.4142135623730951));
    m = select (large, mul (m, set (0.5)), m);
    const Lanes one = set (1.0);
    const Lanes e = add (sub (exponentOf (u), set (1023.0)), bitAnd (large, one));

    const Lanes s = div (sub (m, one), add (m, one));
    const Lanes twice = add (s, s);
    const Lanes s2 = mul (s, s);
    const Lanes logM = add (twice, mul (mul (twice, s2), polynomial (s2, series, 11)));
    return add (mul (e, set (0.6931471805599453)), logM);
}

inline Lanes curve (Lanes x) noexcept
{
    return mul (set (twoOverPi), arctangent (mul (set (1.8), x)));
}

inline Lanes antiderivative (Lanes x) noexcept
{
    const Lanes slope = mul (x, arctangent (mul (set (1.8), x)));
    const Lanes squared = mul (mul (set (3.24), x), x);
    const Lanes area = mul (set (0.277776), logarithm (add (set (1.0), squared)));
    return mul (set (twoOverPi), sub (slope, area));
}

// The anti-aliased curve, scaled by the output gain 1.8, over count samples in place, count a
// multiple of width; x1 and A1 carry the last input and its antiderivative from group to group.
inline void shapeGroups (float* v, int count, double& x1, double& A1, double threshold) noexcept
{
    const Lanes minimumStep = set (threshold);
    for (int i = 0; i < count; i += width)
    {
        const Lanes x0 = load (v + i);
        const Lanes A0 = antiderivative (x0);
        const Lanes previousX = previous (x1, x0);
        const Lanes step = sub (x0, previousX);
        const Lanes meanSlope = div (sub (A0, previous (A1, A0)), step);
        // Too small a step would divide rounding noise: the curve at the midpoint instead,
        // which is rare enough to be worked out only when a lane needs it.
        const Lanes wideEnough = atLeast (bitAndNot (set (-0.0), step), minimumStep);
        const Lanes y = allSet (wideEnough) ? meanSlope
                                            : select (wideEnough, meanSlope, curve (mul (add (previousX, x0), set (0.5))));
        storeTimes (v + i, y, 1.8f);
        x1 = lastLane (x0);
        A1 = lastLane (A0);
    }
}
