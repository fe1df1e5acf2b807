#pragma once

#include <atomic>
#include <memory>
#include <vector>

// Hands immutable snapshots from the message thread to one reader thread without locks.
// The reader marks the snapshot it reads (a hazard pointer); a replaced snapshot is freed
// on the message thread, at a later publish or on destruction, once the reader has let go.
template <typename Snapshot>
class SnapshotPublisher
{
public:
    SnapshotPublisher() : owned(std::make_unique<const Snapshot>()) { front.store(owned.get()); }

    // Message thread.
    void publish(std::unique_ptr<const Snapshot> fresh)
    {
        front.store(fresh.get());
        retired.push_back(std::move(owned));
        owned = std::move(fresh);
        reclaim();
    }

    // Message thread: the newest snapshot, which only this thread replaces.
    const Snapshot& latest() const { return *owned; }

    // The reader thread holds one of these while it reads; it never waits.
    class ReadScope
    {
    public:
        explicit ReadScope(SnapshotPublisher& publisher) : source(publisher)
        {
            const Snapshot* candidate = nullptr;
            do
            {
                candidate = source.front.load();
                source.inUse.store(candidate);
            } while (candidate != source.front.load());
            snapshot = candidate;
        }
        ~ReadScope() { source.inUse.store(nullptr); }

        const Snapshot& operator*() const { return *snapshot; }
        const Snapshot* operator->() const { return snapshot; }

        ReadScope(const ReadScope&) = delete;
        ReadScope& operator=(const ReadScope&) = delete;

    private:
        SnapshotPublisher& source;
        const Snapshot* snapshot = nullptr;
    };

    // Message thread: how many replaced snapshots still wait for the reader.
    size_t retiredCount() const { return retired.size(); }

private:
    void reclaim()
    {
        const Snapshot* reading = inUse.load();
        std::erase_if(retired, [reading](const auto& snapshot) { return snapshot.get() != reading; });
    }

    std::unique_ptr<const Snapshot> owned;
    std::atomic<const Snapshot*> front { nullptr };
    std::atomic<const Snapshot*> inUse { nullptr };
    std::vector<std::unique_ptr<const Snapshot>> retired;
};
