#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "core/base/slot_pool.h"

// Past the small blocks into the large ones, and back: every slot apart and aligned, freed ones taken again.
TEST(SlotPool, SlotsStayApartAcrossBlocksAndAreReused) {
    constexpr size_t kSize = 48;
    TSlotPool Pool(kSize);
    std::vector<void*> Taken;
    for (int I = 0; I < 100000; ++I) {
        void* P = Pool.Take();
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(P) % alignof(std::max_align_t), 0u);
        *static_cast<int*>(P) = I;
        Taken.push_back(P);
    }
    EXPECT_EQ(std::set<void*>(Taken.begin(), Taken.end()).size(), Taken.size());
    for (int I = 0; I < int(Taken.size()); I += 7)
        ASSERT_EQ(*static_cast<int*>(Taken[size_t(I)]), I);
    void* Freed = Taken[500];
    Pool.Give(Freed);
    EXPECT_EQ(Pool.Take(), Freed);
    for (void* P : Taken)
        Pool.Give(P);
    // All given back: the blocks went to the system and the pool starts again.
    void* P = Pool.Take();
    *static_cast<int*>(P) = 1;
    Pool.Give(P);
}

// Slots taken and given on several threads at once, also given on another thread than took them.
TEST(SlotPool, ThreadsNeverShareASlot) {
    TSlotPool Pool(sizeof(std::uint64_t) * 4);
    constexpr int kThreads = 4, kRounds = 20000;
    std::vector<std::vector<void*>> Left(kThreads);
    std::vector<std::thread> Threads;
    std::atomic<int> Broken{0};
    for (int T = 0; T < kThreads; ++T)
        Threads.emplace_back([&, T] {
            std::vector<std::uint64_t*> Mine;
            for (int R = 0; R < kRounds; ++R) {
                auto* P = static_cast<std::uint64_t*>(Pool.Take());
                P[0] = P[3] = std::uint64_t(T) << 32 | std::uint64_t(R);
                Mine.push_back(P);
                if (R % 3 == 0) {
                    std::uint64_t* Q = Mine[Mine.size() / 2];
                    if (Q[0] != Q[3] || Q[0] >> 32 != std::uint64_t(T)) ++Broken;
                    Mine.erase(Mine.begin() + std::ptrdiff_t(Mine.size() / 2));
                    Pool.Give(Q);
                }
            }
            for (std::uint64_t* Q : Mine) {
                if (Q[0] != Q[3] || Q[0] >> 32 != std::uint64_t(T)) ++Broken;
                Left[size_t(T)].push_back(Q);
            }
        });
    for (std::thread& T : Threads)
        T.join();
    EXPECT_EQ(Broken.load(), 0);
    std::set<void*> All;
    for (const auto& L : Left)
        All.insert(L.begin(), L.end());
    EXPECT_EQ(All.size(), size_t(kThreads) * size_t(kRounds - (kRounds + 2) / 3));
    for (void* P : All)
        Pool.Give(P);
}

// Pools on several threads at once, each well past its small blocks, so the large blocks made ahead (or by the
// taker, when none is ready) go round among them: no two pools ever hold the same memory.
TEST(SlotPool, PoolsOnManyThreadsGetBlocksOfTheirOwn) {
    constexpr int kThreads = 4, kSlots = 200000;
    constexpr size_t kSize = 64;
    std::vector<std::vector<std::uint64_t*>> Taken(kThreads);
    std::vector<std::unique_ptr<TSlotPool>> Pools;
    for (int T = 0; T < kThreads; ++T)
        Pools.push_back(std::make_unique<TSlotPool>(kSize));
    std::vector<std::thread> Threads;
    for (int T = 0; T < kThreads; ++T)
        Threads.emplace_back([&, T] {
            for (int I = 0; I < kSlots; ++I) {
                auto* P = static_cast<std::uint64_t*>(Pools[size_t(T)]->Take());
                P[0] = P[kSize / 8 - 1] = std::uint64_t(T) << 32 | std::uint64_t(I);
                Taken[size_t(T)].push_back(P);
            }
        });
    for (std::thread& T : Threads)
        T.join();
    for (int T = 0; T < kThreads; ++T)
        for (int I = 0; I < kSlots; ++I) {
            const std::uint64_t* P = Taken[size_t(T)][size_t(I)];
            const std::uint64_t Tag = std::uint64_t(T) << 32 | std::uint64_t(I);
            ASSERT_TRUE(P[0] == Tag && P[kSize / 8 - 1] == Tag) << "thread " << T << " slot " << I;
        }
    for (int T = 0; T < kThreads; ++T)
        for (std::uint64_t* P : Taken[size_t(T)])
            Pools[size_t(T)]->Give(P);
}
