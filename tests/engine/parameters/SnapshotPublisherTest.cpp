/*
 * Checks how immutable snapshots pass from a publishing thread to a reader that holds a ReadScope.
 * One test fixes the order of events with atomic flags, another lets both sides run freely, and
 * each filled snapshot holds a single repeated value so that mixed contents show up. The rule
 * under test is that publish waits for an open scope on the old snapshot, so no thread may publish
 * while it holds one itself.
 */
#include "engine/parameters/SnapshotPublisher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
using Snapshot = std::vector<int>;
using Publisher = SnapshotPublisher<Snapshot>;

std::unique_ptr<const Snapshot> filled (int value)
{
    return std::make_unique<const Snapshot> (64, value);
}

TEST (SnapshotPublisher, ReaderSeesTheLatestPublish)
{
    Publisher publisher;
    // The temporary scope ends with this statement, so none is open when publish runs below on the
    // same thread.
    EXPECT_TRUE (Publisher::ReadScope (publisher)->empty());
    publisher.publish (filled (3));
    publisher.publish (filled (7));
    Publisher::ReadScope read (publisher);
    EXPECT_EQ (read->front(), 7);
    EXPECT_EQ (publisher.latest().front(), 7);
}

TEST (SnapshotPublisherThreads, PublishReturnsOnlyAfterTheReaderLetGo)
{
    Publisher publisher;
    publisher.publish (filled (1));
    std::atomic<bool> reading{ false };
    std::atomic<bool> letGo{ false };
    std::atomic<bool> published{ false };
    std::atomic<int> seenWhileHeld{ 0 };

    std::thread reader (
        [&]
        {
            Publisher::ReadScope read (publisher);
            reading.store (true);
            while (! letGo.load())
                std::this_thread::yield();
            seenWhileHeld.store (read->back()); // still the old snapshot, still alive
        });
    // The writer may start only once the scope is held; otherwise the reader could open it on
    // snapshot 2 and the expected 1 would fail.
    while (! reading.load())
        std::this_thread::yield();

    std::thread writer (
        [&]
        {
            publisher.publish (filled (2));
            published.store (true);
        });
    // Gives a publish that returns too early time to show itself; a slow writer cannot make the
    // check fail.
    std::this_thread::sleep_for (std::chrono::milliseconds (20));
    EXPECT_FALSE (published.load());

    letGo.store (true);
    reader.join();
    writer.join();
    EXPECT_TRUE (published.load());
    EXPECT_EQ (seenWhileHeld.load(), 1);
    EXPECT_EQ (Publisher::ReadScope (publisher)->front(), 2);
}

TEST (SnapshotPublisherThreads, ReaderNeverSeesAFreedOrTornSnapshot)
{
    Publisher publisher;
    std::atomic<bool> done{ false };
    std::atomic<int> torn{ 0 };
    std::atomic<int> reads{ 0 };

    std::thread reader (
        [&]
        {
            while (! done.load())
            {
                // The scope is reopened on each turn, which lets a waiting publish go on between
                // reads. A read before the first publish gets an empty vector, so front() is not
                // reached.
                Publisher::ReadScope read (publisher);
                for (int v : *read)
                    if (v != read->front())
                        torn.fetch_add (1);
                reads.fetch_add (1);
            }
        });

    for (int i = 1; i <= 2000; ++i)
        publisher.publish (filled (i));
    // Publishing may finish before the reader has run much, so the torn count is judged only after
    // at least 100 complete reads.
    while (reads.load() < 100)
        std::this_thread::yield();
    done.store (true);
    reader.join();

    EXPECT_EQ (torn.load(), 0);
}
} // namespace
