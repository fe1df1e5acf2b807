#include "patches/KVJuce_UniversalPatchManager.h"

#include <gtest/gtest.h>

namespace
{
/** Records the callbacks it receives, tagged with its name. */
struct RecordingListener : KVJuce_UniversalPatchManager::Listener
{
    RecordingListener (juce::StringArray& journal, juce::String tag) : log (journal), name (std::move (tag)) {}
    void prePatchChange (KVJuce_UniversalPatchManager*) override { log.add (name + ":pre"); }
    void patchChanged (KVJuce_UniversalPatchManager*) override { log.add (name + ":changed"); }

    juce::StringArray& log;
    juce::String name;
};

/** Announces patch events the way the manager will. */
struct AnnouncingManager : KVJuce_UniversalPatchManager
{
    void announceAll()
    {
        listeners.call ([this] (Listener& l) { l.prePatchChange (this); });
        listeners.call ([this] (Listener& l) { l.patchChanged (this); });
        listeners.call ([this] (Listener& l) { l.patchOverwritten (this); });
    }
};

TEST (UniversalPatchManagerListeners, AreToldInTheOrderTheyWereAddedAndListedOnce)
{
    juce::StringArray journal;
    RecordingListener a (journal, "a"), b (journal, "b");
    AnnouncingManager manager;

    manager.addListener (&a);
    manager.addListener (&b);
    manager.addListener (&a);
    manager.announceAll(); // patchOverwritten does nothing unless overridden

    EXPECT_EQ (journal.joinIntoString (","), "a:pre,b:pre,a:changed,b:changed");

    manager.removeListener (&a);
    EXPECT_FALSE (manager.containsListener (&a));
    EXPECT_TRUE (manager.containsListener (&b));
}
} // namespace
