#pragma once

#include <cstdint>

namespace kvx
{
// A readable byte stream with a position, such as one archive entry.
class Input
{
public:
    // The origin of Seek.
    enum POS
    {
        START = 0,
        CURRENT = 1,
        END = 2
    };
    // A byte order a caller may name; the reads are big-endian whichever is passed.
    enum ENDIANNESS
    {
        BIG = 0,
        LITTLE = 1
    };

    virtual ~Input() = default;

    // Copies up to count bytes from the position and returns how many came.
    virtual std::uint32_t Read(void* buffer, std::uint32_t count) = 0;
    // Copies bytes up to and including a newline, at most capacity of them, and always stores a
    // zero byte in buffer[capacity - 1] (and behind the line when there is room).
    virtual void ReadLine(char* buffer, std::uint32_t capacity) = 0;
    virtual int ReadShort(ENDIANNESS order = BIG);
    virtual std::uint32_t ReadLong(ENDIANNESS order = BIG);
    virtual std::uint8_t ReadByte();
    virtual float ReadFloat(ENDIANNESS order = BIG) = 0;
    virtual void Seek(std::int64_t offset, POS origin) = 0;
    virtual std::uint32_t CurPos() = 0;
    virtual bool Eof() = 0;
    virtual void Close() = 0;
    virtual std::uint32_t GetSize() = 0;
};
} // namespace kvx
