#pragma once

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>

/** A named value that tells its listeners when it changes. The change callback and the
    listeners run at once, on the thread that sets the value; the value itself may be read
    on any thread. */
template <typename T>
class KV_Value : public juce::AsyncUpdater
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void valueChanged (KV_Value<T>* value) = 0;
    };

    KV_Value (T initial, juce::String valueName, std::function<void (T)> changeCallback = {})
        : onChange (std::move (changeCallback)), value (initial), name (std::move (valueName))
    {
    }

    /** An equal value changes nothing and calls nobody. */
    void setValue (T newValue)
    {
        if (newValue == value.load())
            return;
        value.store (newValue);
        if (onChange)
            onChange (newValue);
        handleAsyncUpdate();
    }

    /** Calls every listener, the most recently added first. */
    void handleAsyncUpdate() override
    {
        cancelPendingUpdate();
        listeners.call ([this] (Listener& l) { l.valueChanged (this); });
    }

    void addListener (Listener* l) { listeners.add (l); }
    void removeListener (Listener* l) { listeners.remove (l); }

    T getValue() const noexcept { return value.load(); }
    const juce::String& getName() const noexcept { return name; }

    std::function<void (T)> onChange;

private:
    std::atomic<T> value;
    juce::String name;
    juce::ListenerList<Listener> listeners;
};
