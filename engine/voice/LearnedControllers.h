#pragma once

/** The learned MIDI controller mappings as the synthesiser applies them on the audio thread.
    The owner of the mappings publishes them so that these calls never wait, never allocate
    and never read a tree that another thread edits. */
class LearnedControllers
{
public:
    virtual ~LearnedControllers() = default;

    /** While learning, controllers become new mappings and are not applied. */
    virtual bool isLearning() const noexcept = 0;
    /** Sends a controller value (0 .. 127) to every parameter mapped to the controller. */
    virtual void applyController (int controllerNumber, int value) noexcept = 0;
};
