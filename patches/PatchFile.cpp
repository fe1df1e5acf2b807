#include "patches/PatchFile.h"

#include "patches/KV_SafeFileWriter.h"
#include "patches/PatchIdentifiers.h"

namespace ids = Constants::PatchIdentifiers;

namespace
{
// The framework's XML parser recurses once per nesting level and expands
// entities that a document type declares, so a hostile file could exhaust the
// stack or memory. Patch files never declare a document type and nest four
// deep; this pass turns away anything else before the parser sees it.
bool hasSafeStructure (const juce::String& text, int maxDepth)
{
    auto* p = text.toRawUTF8();
    int depth = 0;

    auto skipPast = [&p] (const char* terminator)
    {
        auto* end = std::strstr (p, terminator);
        p = end != nullptr ? end + std::strlen (terminator) : p + std::strlen (p);
        return end != nullptr;
    };

    while ((p = std::strchr (p, '<')) != nullptr)
    {
        if (std::strncmp (p, "<!--", 4) == 0)       { if (! skipPast ("-->")) return false; continue; }
        if (std::strncmp (p, "<![CDATA[", 9) == 0)  { if (! skipPast ("]]>")) return false; continue; }
        if (std::strncmp (p, "<?", 2) == 0)         { if (! skipPast ("?>")) return false; continue; }
        if (std::strncmp (p, "<!", 2) == 0)         return false; // document type or entity declaration

        if (p[1] == '/')
        {
            --depth;
            ++p;
            continue;
        }

        // A start tag: find its end outside quoted attribute values.
        char quote = 0;
        ++p;

        for (; *p != 0 && (quote != 0 || *p != '>'); ++p)
        {
            if (quote != 0 && *p == quote)
                quote = 0;
            else if (quote == 0 && (*p == '"' || *p == '\''))
                quote = *p;
        }

        if (*p == 0)
            return false;

        if (p[-1] != '/' && ++depth > maxDepth)
            return false;
    }

    return true;
}
} // namespace

bool PatchFile::write (const juce::ValueTree& patch, const juce::File& file)
{
    const auto xml = patch.createXml();

    if (xml == nullptr)
        return false;

    return KV_SafeFileWriter::replace (file, [&xml] (juce::OutputStream& out)
    {
        xml->writeTo (out, {});
        return true;
    });
}

juce::ValueTree PatchFile::toTree (const juce::XmlElement& element, Parts parts)
{
    juce::ValueTree tree (element.getTagName());

    for (int i = 0; i < element.getNumAttributes(); ++i)
        tree.setProperty (element.getAttributeName (i), element.getAttributeValue (i), nullptr);

    if (parts == Parts::withoutParameterValues && tree.hasType (ids::ParameterData))
        return tree;

    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (toTree (*child, parts), nullptr);

    return tree;
}

juce::ValueTree PatchFile::read (const juce::File& file, Parts parts)
{
    if (! file.existsAsFile() || file.getSize() > maxFileBytes)
        return {};

    const auto text = file.loadFileAsString();

    if (! hasSafeStructure (text, maxElementDepth))
        return {};

    juce::XmlDocument document (text);
    const auto root = document.getDocumentElement();

    if (root == nullptr || root->getTagName() != ids::Patch.toString())
        return {};

    return toTree (*root, parts);
}

bool PatchFile::writeUnique (juce::ValueTree& patch, juce::File file,
                             const std::function<bool (const juce::String&)>& nameIsTaken)
{
    auto metadata = patch.getChildWithName (ids::Metadata);

    if (file.existsAsFile())
    {
        file = file.getNonexistentSibling (true);

        if (metadata.isValid())
            metadata.setProperty (ids::Name, file.getFileNameWithoutExtension(), nullptr);
    }

    if (metadata.isValid())
    {
        const auto baseName = metadata[ids::Name].toString();

        for (int counter = 1; nameIsTaken (metadata[ids::Name].toString()); ++counter)
            metadata.setProperty (ids::Name, baseName + " (" + juce::String (counter) + ")", nullptr);
    }

    return write (patch, file);
}
