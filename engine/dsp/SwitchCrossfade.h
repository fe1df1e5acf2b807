#pragma once

// A 0/1 switch whose position glides to a new target instead of jumping.
// The glide speed is given at the 44.1 kHz reference rate and scaled by the
// sample rate. Audio thread only, except setSampleRate while audio is stopped.
class SwitchCrossfade
{
public:
    virtual ~SwitchCrossfade() = default;

    void setSampleRate(double rate) noexcept;
    void setTarget(float newTarget) noexcept;

    // Moves the position by samples x increment towards the target; returns the new position.
    double advance(long samples) noexcept;

    double getPosition() const noexcept { return position; }
    float getTarget() const noexcept { return target; }

private:
    static constexpr float referenceRate = 44100.0f;

    float stepFor(double rate) const noexcept;

    double sampleRate = 44100.0;
    static constexpr double fadeTime = 0.02; // seconds
    float step = stepFor(44100.0);
    float target = 0.0f;
    double position = 0.0;
    double increment = 0.0;
};
