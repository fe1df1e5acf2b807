#pragma once

#include <utility>

namespace Kelvane
{
// A copy buffer that outlives the editor: a copy fills it, a paste writes its content
// somewhere, as often as wanted.
template <typename Content>
class Clipboard
{
public:
    virtual ~Clipboard() = default;

    virtual void paste() = 0;

    bool hasContent() const noexcept { return filled; }
    const Content& getContent() const noexcept { return content; }

protected:
    void store(Content copied)
    {
        content = std::move(copied);
        filled = true;
    }

private:
    Content content {};
    bool filled = false;
};
} // namespace Kelvane
