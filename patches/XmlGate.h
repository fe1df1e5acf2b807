#pragma once

#include <cstddef>
#include <functional>

// The one door every XML text from outside the program passes before the framework's
// parser sees it. It walks the text exactly as that parser does (comments, CDATA and
// the declaration found by searching for their closers after the opener, closing
// tags up to the next ">", entities as the parser reads them) and admits only what
// the parser reads without trouble: valid UTF-8 within a size limit, nesting no
// deeper than a limit, no document type, no entity the parser would expand into
// markup, and no processing instruction but the leading declaration (one before
// text makes the parser loop for ever). The parser stops after the root element;
// so does the walk.
class XmlGate
{
public:
    struct Limits
    {
        size_t maxBytes;
        int maxDepth;
    };

    // Told of each element whose content begins (depth 1 is the root); returns where
    // the walk goes on: contentStart, or past content it has read itself that opens
    // and closes no element.
    using ContentVisitor = std::function<const char* (int depth, const char* tagStart, const char* contentStart)>;

    // text[numBytes] must be the zero byte the text ends with; one inside it is refused.
    static bool admits (const char* text, size_t numBytes, Limits limits, const ContentVisitor& visitor = {});
};
