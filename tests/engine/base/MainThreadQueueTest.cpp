/*
 * Checks that tasks posted to the shared queue wait for a drain and then run on the draining
 * thread, keeping the order in which each thread posted them. The queue outlives a single test, so
 * the first one empties it before counting.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/MainThreadQueue.h"

using engine::MainThreadQueue;

TEST(MainThreadQueue, TasksFromManyThreadsRunOnDrainInPerThreadOrder) {
    auto& queue = MainThreadQueue::instance();
    queue.drain();
    // No lock is needed: the tasks touch these only during the drain, after the posting threads
    // have been joined.
    std::vector<std::pair<int, int>> seen;
    const auto mainThread = std::this_thread::get_id();
    bool allOnMain = true;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 100; ++i)
                queue.post([&, t, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == mainThread;
                    seen.emplace_back(t, i);
                });
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_TRUE(seen.empty());
    queue.drain();
    ASSERT_EQ(seen.size(), 400u);
    EXPECT_TRUE(allOnMain);
    // Threads may interleave, but each one's numbers must rise by one from 0.
    int last[4] = {-1, -1, -1, -1};
    for (auto [t, i] : seen) {
        EXPECT_EQ(i, last[t] + 1);
        last[t] = i;
    }
}

TEST(MainThreadQueue, TaskPostedWhileDrainingWaitsForNextDrain) {
    auto& queue = MainThreadQueue::instance();
    int runs = 0;
    // Posts itself again after runs 1 and 2 but not after 3. If a drain also took new tasks, the
    // first would reach 3 at once.
    std::function<void()> repost = [&] {
        if (++runs < 3) queue.post(repost);
    };
    queue.post(repost);
    queue.drain();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.pending(), 1u);
    queue.drain();
    queue.drain();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(queue.pending(), 0u);
}
