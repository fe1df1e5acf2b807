// The network's per-sample loop. MatrixReverb.cpp includes it once per instruction set,
// inside a namespace that defines `Lanes` (the eight lines, a line per lane), `Reading` (each
// line's taps m1, p0, p1, p2 around its read position and the fraction between p0 and p1)
// and these operations:
//     load, store (eight floats), broadcast (v), add, sub, mul, alternating (v: v on the even
//     lines, -v on the odd ones), hadamard8, firstLane, withFirstLane (v, x),
//     writeLines (lines, input: each line's input at the write position),
//     readTaps (lines, delaySeconds: each line's Reading at its delay).
// Every set runs the same operations in the same order, line by line, so all give the same bits.

// Catmull-Rom between p0 and p1.
inline Lanes interpolate(const Reading& r) noexcept
{
    const Lanes half = broadcast(0.5f);
    const Lanes c3 = add(mul(sub(r.p2, r.m1), half), mul(sub(r.p0, r.p1), broadcast(1.5f)));
    const Lanes c2 = sub(add(sub(mul(broadcast(2.0f), r.p1), mul(broadcast(2.5f), r.p0)), r.m1), mul(half, r.p2));
    const Lanes c1 = mul(sub(r.p1, r.m1), half);
    const Lanes f = r.fraction;
    return add(mul(add(mul(add(mul(c3, f), c2), f), c1), f), r.p0);
}

// Runs count samples of one network from its lines' last outputs in feedback (eight
// floats, updated); in and out may be the same buffer. The damping runs on a local copy,
// which a store to the lines cannot alias.
inline void runNetwork(LineSet& lines, float* feedback, LineZeroDamping& damping, const float* baseDelaySeconds,
                       const float* in, const float* modulation, float offset, float feedbackGain, float* out,
                       int count) noexcept
{
    const Lanes base = load(baseDelaySeconds);
    const Lanes gain = broadcast(feedbackGain);
    LineZeroDamping filters = damping;
    Lanes state = load(feedback);
    for (int i = 0; i < count; ++i)
    {
        // Even lines read shift later, odd lines earlier.
        const Lanes delaySeconds = add(base, alternating(offset + modulation[i]));
        writeLines(lines, add(mul(hadamard8(state), gain), broadcast(in[i])));
        state = interpolate(readTaps(lines, delaySeconds));
        if (++lines.writePosition >= lines.size)
            lines.writePosition = 0;

        const float damped = filters.step(firstLane(state));
        state = withFirstLane(state, damped);
        out[i] = outputGain * damped;
    }
    store(feedback, state);
    damping = filters;
}
