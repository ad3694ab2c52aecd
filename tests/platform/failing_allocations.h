#pragma once

#include <atomic>
#include <cstddef>

// While not zero, every allocation of at least this many bytes in this test program fails with std::bad_alloc, as
// it does when memory runs out.
extern std::atomic<std::size_t> GFailAllocationsFrom;

// Sets GFailAllocationsFrom for its life.
struct TFailingAllocations {
    explicit TFailingAllocations(std::size_t From) { GFailAllocationsFrom = From; }
    ~TFailingAllocations() { GFailAllocationsFrom = 0; }
    TFailingAllocations(const TFailingAllocations&) = delete;
    TFailingAllocations& operator=(const TFailingAllocations&) = delete;
};
