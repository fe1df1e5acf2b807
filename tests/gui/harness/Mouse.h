#pragma once

#include "tests/gui/harness/HeldKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Presses, drags and releases the mouse on real components through their window's peer and
// the desktop's mouse source, with the keys of a HeldKeys. Points are in the target's own
// coordinates. Separate clicks lie far apart in time; a double-click's two lie close.
class Mouse
{
public:
    explicit Mouse(HeldKeys& keys) : keys(keys) {}

    void press(juce::Component& target, juce::Point<float> at,
               juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        keys.setButtons(button);
        send(target, at, 10);
    }

    void dragTo(juce::Component& target, juce::Point<float> at) { send(target, at, 10); }

    void release(juce::Component& target, juce::Point<float> at)
    {
        keys.setButtons({});
        send(target, at, 10);
    }

    void click(juce::Component& target, juce::Point<float> at,
               juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        press(target, at, button);
        release(target, at);
        elapse(1000);
    }

    void doubleClick(juce::Component& target, juce::Point<float> at)
    {
        press(target, at);
        release(target, at);
        press(target, at);
        release(target, at);
        elapse(1000);
    }

    // A press, a drag in steps of 5 px to `to`, and the release there.
    void drag(juce::Component& target, juce::Point<float> from, juce::Point<float> to,
              juce::ModifierKeys button = juce::ModifierKeys::leftButtonModifier)
    {
        press(target, from, button);
        const int steps = juce::jmax(1, juce::roundToInt(from.getDistanceFrom(to) / 5.0f));
        for (int i = 1; i <= steps; ++i)
            dragTo(target, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        release(target, to);
        elapse(1000);
    }

    // Moves the pointer over a point without a button.
    void moveTo(juce::Component& target, juce::Point<float> at) { send(target, at, 10); }

private:
    void elapse(juce::int64 milliseconds) { clock += milliseconds; }

    void send(juce::Component& target, juce::Point<float> at, juce::int64 step)
    {
        auto* window = target.getTopLevelComponent();
        auto* peer = window->getPeer();
        jassert(peer != nullptr); // the target must lie in a window on the desktop
        clock = juce::jmax(clock + step, juce::Time::currentTimeMillis());
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, window->getLocalPoint(&target, at),
                               keys.current(), juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, clock);
    }

    HeldKeys& keys;
    juce::int64 clock = juce::Time::currentTimeMillis();
};
