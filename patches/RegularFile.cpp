#include "patches/RegularFile.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
class Descriptor
{
public:
    explicit Descriptor (int fdToOwn) : fd (fdToOwn) {}
    ~Descriptor()
    {
        if (fd >= 0)
            ::close (fd);
    }
    Descriptor (const Descriptor&) = delete;
    Descriptor& operator= (const Descriptor&) = delete;

    const int fd;
};

// Without O_NONBLOCK, opening a FIFO waits for a writer; the type is checked on what
// was opened, so a swap after a check cannot slip through. The descriptor is -1 when
// the file is not a regular file of at most maxBytes that opens for reading.
Descriptor openRegular (const juce::File& file, juce::int64 maxBytes, struct stat& info)
{
    const int fd = file == juce::File() ? -1 : ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);

    if (fd >= 0 && (::fstat (fd, &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size > maxBytes))
    {
        ::close (fd);
        return Descriptor (-1);
    }

    return Descriptor (fd);
}
} // namespace

bool RegularFile::opens (const juce::File& file, juce::int64 maxBytes)
{
    struct stat info {};
    return openRegular (file, maxBytes, info).fd >= 0;
}

std::optional<juce::MemoryBlock> RegularFile::read (const juce::File& file, juce::int64 maxBytes)
{
    struct stat info {};
    const auto opened = openRegular (file, maxBytes, info);

    if (opened.fd < 0)
        return std::nullopt;

    juce::MemoryBlock content ((size_t) info.st_size);
    size_t done = 0;

    while (done < content.getSize())
    {
        const auto got = ::read (opened.fd, static_cast<char*> (content.getData()) + done, content.getSize() - done);

        if (got < 0 && errno == EINTR)
            continue;

        if (got <= 0)
            break;

        done += (size_t) got;
    }

    // A file that shrank while it was read is read as it now is.
    content.setSize (done);
    return content;
}
