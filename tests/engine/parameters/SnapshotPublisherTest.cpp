#include "engine/parameters/SnapshotPublisher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
using Snapshot = std::vector<int>;

std::unique_ptr<const Snapshot> filled(int value) { return std::make_unique<const Snapshot>(64, value); }

TEST(SnapshotPublisher, ReaderSeesTheLatestPublish)
{
    SnapshotPublisher<Snapshot> publisher;
    EXPECT_TRUE(SnapshotPublisher<Snapshot>::ReadScope(publisher)->empty());
    publisher.publish(filled(3));
    publisher.publish(filled(7));
    SnapshotPublisher<Snapshot>::ReadScope read(publisher);
    EXPECT_EQ(read->front(), 7);
    EXPECT_EQ(publisher.latest().front(), 7);
}

TEST(SnapshotPublisher, SnapshotHeldByReaderIsKeptUntilReleased)
{
    SnapshotPublisher<Snapshot> publisher;
    publisher.publish(filled(1));
    {
        SnapshotPublisher<Snapshot>::ReadScope read(publisher);
        publisher.publish(filled(2));
        publisher.publish(filled(3));
        EXPECT_EQ(publisher.retiredCount(), 1u); // only the one being read survives
        EXPECT_EQ(read->front(), 1);
    }
    publisher.publish(filled(4));
    EXPECT_EQ(publisher.retiredCount(), 0u);
}

TEST(SnapshotPublisherThreads, ReaderNeverSeesAFreedOrTornSnapshot)
{
    SnapshotPublisher<Snapshot> publisher;
    std::atomic<bool> done { false };
    std::atomic<int> torn { 0 };
    std::atomic<int> reads { 0 };

    std::thread reader([&]
    {
        while (! done.load())
        {
            SnapshotPublisher<Snapshot>::ReadScope read(publisher);
            for (int v : *read)
                if (v != read->front())
                    torn.fetch_add(1);
            reads.fetch_add(1);
        }
    });

    for (int i = 1; i <= 2000; ++i)
        publisher.publish(filled(i));
    while (reads.load() < 100)
        std::this_thread::yield();
    done.store(true);
    reader.join();

    EXPECT_EQ(torn.load(), 0);
    publisher.publish(filled(0));
    EXPECT_EQ(publisher.retiredCount(), 0u);
}
} // namespace
