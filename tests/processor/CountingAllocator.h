#pragma once

#include <cstddef>

// Replaces the global operator new and delete of the test binary with a counter of the
// allocations made on the thread that armed it, while it is armed.
namespace CountingAllocator
{
class Armed
{
public:
    Armed() noexcept;
    ~Armed();
    Armed(const Armed&) = delete;
    Armed& operator=(const Armed&) = delete;

    // Allocations counted since arming.
    std::size_t count() const noexcept;

private:
    std::size_t atStart;
};
} // namespace CountingAllocator
