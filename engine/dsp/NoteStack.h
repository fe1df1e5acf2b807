#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The most recent held notes of one voice's keyboard, oldest first, at most eight.
class NoteStack
{
public:
    static constexpr int capacity = 8;

    virtual ~NoteStack() = default;

    // Moves an already stacked note to the top; drops the oldest entry when full.
    void push (int note);
    // Removes the first occurrence of the note, if any.
    void remove (int note);
    void clear() { top = -1; }

    bool isEmpty() const { return top < 0; }
    int size() const { return top + 1; }
    // The newest entry, -1 when empty.
    int newest() const { return isEmpty() ? -1 : (int)notes[(std::size_t)top]; }
    int at (int index) const { return (int)notes[(std::size_t)index]; }

private:
    void removeAt (int index);

    std::array<std::int32_t, capacity> notes{};
    std::int32_t top = -1;
};
