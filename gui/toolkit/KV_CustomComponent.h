#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A component that holds a value in the units of a parameter range and tells its listeners
// when it changes; the base of the program's own value controls.
class KV_CustomComponent : public juce::Component, private juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void componentValueChanged(KV_CustomComponent*) = 0;
        virtual void componentDoubleClicked(KV_CustomComponent*) {}
    };

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }

    float value = 0.0f;
    float defaultValue = 0.0f;
    juce::NormalisableRange<float> range;

protected:
    // Tells every listener of a new value at once; a subclass calls it after changing value.
    void handleAsyncUpdate() override;

private:
    juce::ListenerList<Listener> listeners;
};
