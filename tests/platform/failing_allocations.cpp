#include "tests/platform/failing_allocations.h"

#include <cstdlib>
#include <new>

std::atomic<std::size_t> GFailAllocationsFrom{0};

// The program's own allocation functions, which the libraries it loads use too; the other forms of new and delete
// come to these.
void* operator new(std::size_t Size) {
    const std::size_t From = GFailAllocationsFrom.load();
    if (From && Size >= From) throw std::bad_alloc();
    if (void* P = std::malloc(Size ? Size : 1)) return P;
    throw std::bad_alloc();
}

void operator delete(void* P) noexcept {
    std::free(P);
}

void operator delete(void* P, std::size_t) noexcept {
    std::free(P);
}
