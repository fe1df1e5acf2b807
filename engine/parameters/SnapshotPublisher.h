#pragma once

#include <atomic>
#include <memory>
#include <thread>

// Hands immutable snapshots from the message thread to one reader thread. The reader
// marks the snapshot it reads (a hazard pointer) and never waits; a publish returns only
// once the reader has let go of the snapshot it replaced, which it then frees.
template <typename Snapshot> class SnapshotPublisher
{
public:
    SnapshotPublisher()
        : owned (std::make_unique<const Snapshot>())
    {
        front.store (owned.get());
    }

    // Message thread. After it returns no reader can still see the replaced snapshot.
    void publish (std::unique_ptr<const Snapshot> fresh)
    {
        const Snapshot* replaced = owned.get();
        front.store (fresh.get());
        while (inUse.load() == replaced)
            std::this_thread::yield();
        owned = std::move (fresh);
    }

    // Message thread: the newest snapshot, which only this thread replaces.
    const Snapshot& latest() const { return *owned; }

    // Held by the reader thread while it reads.
    class ReadScope
    {
    public:
        explicit ReadScope (SnapshotPublisher& publisher)
            : source (publisher)
        {
            const Snapshot* candidate = nullptr;
            do
            {
                candidate = source.front.load();
                source.inUse.store (candidate);
            } while (candidate != source.front.load());
            snapshot = candidate;
        }
        ~ReadScope() { source.inUse.store (nullptr); }

        const Snapshot& operator*() const { return *snapshot; }
        const Snapshot* operator->() const { return snapshot; }

        ReadScope (const ReadScope&) = delete;
        ReadScope& operator= (const ReadScope&) = delete;

    private:
        SnapshotPublisher& source;
        const Snapshot* snapshot = nullptr;
    };

private:
    std::unique_ptr<const Snapshot> owned;
    std::atomic<const Snapshot*> front{ nullptr };
    std::atomic<const Snapshot*> inUse{ nullptr };
};
