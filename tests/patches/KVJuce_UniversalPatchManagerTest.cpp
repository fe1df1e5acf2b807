/*
 * Checks how the patch manager keeps and calls its listeners: in the order they were added, each
 * held once however often it is added, and none called after it has been removed, even in the
 * middle of a round of calls. The listeners append to a journal that the test owns, so one joined
 * string shows both who was called and in which order.
 */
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

/** Leaves the list from inside its first callback, taking another listener with it. */
struct LeavingListener : RecordingListener
{
    using RecordingListener::RecordingListener;
    void prePatchChange (KVJuce_UniversalPatchManager* manager) override
    {
        RecordingListener::prePatchChange (manager);
        // Both removals happen while callListeners is still running, so the manager has to cope
        // with a list that shrinks under its loop.
        manager->removeListener (this);
        manager->removeListener (alsoRemove);
    }
    Listener* alsoRemove = nullptr;
};

/** Announces patch events the way the manager will. */
struct AnnouncingManager : KVJuce_UniversalPatchManager
{
    void announceAll()
    {
        callListeners ([this] (Listener& l) { l.prePatchChange (this); });
        callListeners ([this] (Listener& l) { l.patchChanged (this); });
        callListeners ([this] (Listener& l) { l.patchOverwritten (this); });
    }
};

TEST (UniversalPatchManagerListeners, AreToldInTheOrderTheyWereAddedAndListedOnce)
{
    juce::StringArray journal;
    RecordingListener a (journal, "a"), b (journal, "b");
    AnnouncingManager manager;

    manager.addListener (&a);
    manager.addListener (&b);
    // The second add of a must neither list it twice nor move it behind b.
    manager.addListener (&a);
    manager.announceAll(); // patchOverwritten does nothing unless overridden

    EXPECT_EQ (journal.joinIntoString (","), "a:pre,b:pre,a:changed,b:changed");

    journal.clear();
    manager.removeListener (&a);
    manager.announceAll();
    EXPECT_EQ (journal.joinIntoString (","), "b:pre,b:changed");
    EXPECT_FALSE (manager.containsListener (&a));
    EXPECT_TRUE (manager.containsListener (&b));
}
TEST (UniversalPatchManagerListeners, AListenerRemovedDuringACallIsNotCalledAfterwards)
{
    juce::StringArray journal;
    LeavingListener leaving (journal, "leaving");
    RecordingListener removed (journal, "removed"), staying (journal, "staying");
    leaving.alsoRemove = &removed;
    AnnouncingManager manager;
    manager.addListener (&leaving);
    manager.addListener (&removed);
    manager.addListener (&staying);

    manager.announceAll();

    // The first round logs leaving, drops leaving and removed, and goes on to staying; the second
    // round finds only staying.
    EXPECT_EQ (journal.joinIntoString (","), "leaving:pre,staying:pre,staying:changed");
}
} // namespace
