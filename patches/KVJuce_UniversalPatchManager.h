#pragma once

#include <juce_core/juce_core.h>

class Morvex_PatchManager;

/** The generic patch manager. For now it holds the listener interface through
    which every engine object, the processor, the GUI panels and the browser
    hear about patch changes, and the list of those listeners. */
class KVJuce_UniversalPatchManager
{
public:
    /** Told before a patch's values are restored, after a patch change took
        effect, and when the current patch's file was written again. Called on
        the message thread, in the order the listeners were added. */
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void prePatchChange (KVJuce_UniversalPatchManager* manager) = 0;
        virtual void patchChanged (KVJuce_UniversalPatchManager* manager) = 0;
        virtual void patchOverwritten (KVJuce_UniversalPatchManager*) {}
    };

    KVJuce_UniversalPatchManager() = default;
    virtual ~KVJuce_UniversalPatchManager() = default;

    /** Appends the listener unless it is already listed. Message thread only. */
    void addListener (Listener* listener) { listeners.add (listener); }
    void removeListener (Listener* listener) { listeners.remove (listener); }
    bool containsListener (Listener* listener) const { return listeners.contains (listener); }

protected:
    // Used on the message thread only, so the plain array without a lock.
    juce::ListenerList<Listener, juce::Array<Listener*>> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE (KVJuce_UniversalPatchManager)
};
