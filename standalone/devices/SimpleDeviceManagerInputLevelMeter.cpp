/*
 * Polls the device manager's input level on a timer and, while showing, repaints only when the
 * reading has moved by more than 0.005 from the one last kept.
 */
#include "standalone/devices/SimpleDeviceManagerInputLevelMeter.h"

#include <cmath>

SimpleDeviceManagerInputLevelMeter::SimpleDeviceManagerInputLevelMeter (juce::AudioDeviceManager& deviceManager)
    : levelGetter (deviceManager.getInputLevelGetter())
{
    startTimer (50);
}

void SimpleDeviceManagerInputLevelMeter::timerCallback()
{
    if (! isShowing())
    {
        level = 0.0f;
        return;
    }
    const auto newLevel = (float) levelGetter->getCurrentLevel();
    if (std::abs (level - newLevel) > 0.005f)
    {
        level = newLevel;
        repaint();
    }
}

// A level of 0.125 is drawn as 0.5; at 0 the logarithm is minus infinity and its exponential 0, so
// the meter gets 0.
void SimpleDeviceManagerInputLevelMeter::paint (juce::Graphics& g)
{
    // The cube root lifts low levels into view.
    getLookAndFeel().drawLevelMeter (g, getWidth(), getHeight(), (float) std::exp (std::log (level) / 3.0));
}
