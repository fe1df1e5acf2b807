#pragma once

#include <cstdint>

namespace dsp
{
/** Exponential (RC curve) ADSR envelope rendered a block at a time. Each section runs
    base + offset x coefficient^n and aims slightly past its target, so it lands on the
    target after a precomputed count of samples; section changes fall on exact samples. */
class AdsrRC
{
public:
    enum Section : uint32_t { idle = 0, attack = 1, decay = 2, sustain = 3, release = 4 };

    /** Section that follows each section. */
    static const uint32_t _next_section[5];

    /** Starts unprepared (rate 0): its owner calls set_sample_freq at once. */
    AdsrRC() = default;

    void set_sample_freq (float fs);
    void set_attack_time (float seconds);
    void set_decay_time (float seconds);
    void set_sustain_level (float level);
    void set_release_time (float seconds);

    void note_on();
    void note_off();
    void reset();

    void process_block (float* out, long n);

    float get_value() const noexcept { return value; }
    uint32_t get_section() const noexcept { return section; }
    bool is_active() const noexcept { return section != idle; }

private:
    struct SectionRecord
    {
        float offset = 1.0f;
        float threshold = 0.00390625f;
        float target = 0.0f;
        float coefficient = 0.99609375f;
        float base = 0.0f;
        int64_t remaining = 1417;
    };

    static void enter (SectionRecord& record, float from);
    void aim_attack();
    void aim_decay_from (float from);
    void aim_sustain();
    void aim_release();
    void advance();
    /** The running section's record; null while idle. */
    SectionRecord* current() noexcept { return section == idle ? nullptr : &records[section - 1]; }

    float sampleRate = 0.0f;
    float attackTime = 0.005f;
    float attackTargetRatio = 1.5f;
    float decayTime = 0.05f;
    float sustainTime = 1999.0f; // 1999 s or more holds the sustain level
    float sustainLevel = 0.75f;
    float releaseTime = 0.1f;
    float value = 0.0f;
    uint32_t section = idle;
    SectionRecord records[4]; // attack, decay, sustain, release
};
} // namespace dsp
