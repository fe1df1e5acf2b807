/*
 * Stores a patch tree as XML and reads it back through steps that must keep their order: a
 * size-limited read, a check of the raw text, the parser, the root's name, and last the conversion
 * to a tree. Any failure on the way gives an invalid tree. Writing under a unique name settles the
 * file name first and the patch name second, then uses the ordinary write.
 */
#include "patches/PatchFile.h"

#include "patches/ChildFile.h"
#include "patches/KV_ReadableTree.h"
#include "patches/KV_SafeFileWriter.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchXmlPrecheck.h"
#include "patches/RegularFile.h"

namespace ids = Constants::PatchIdentifiers;

bool PatchFile::write (const juce::ValueTree& patch, const juce::File& file)
{
    const auto xml = KV_ReadableTree::copyOf (patch).createXml();

    // Without XML the target is not touched, so an earlier file stays.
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

    // Returns with the attributes but before the children, which are the values.
    if (parts == Parts::withoutParameterValues && tree.hasType (ids::ParameterData))
        return tree;

    // Recurses once per element level; read has already had the depth checked against
    // maxElementDepth.
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            tree.appendChild (toTree (*child, parts), nullptr);

    return tree;
}

juce::ValueTree PatchFile::read (const juce::File& file, Parts parts)
{
    auto content = RegularFile::read (file, maxFileBytes);

    if (! content)
        return {};

    // The zero byte the gate and the parser stop at; the framework reads a text
    // without its byte order mark.
    const auto fileSize = content->getSize();
    content->append ("", 1);
    const size_t start = fileSize >= 3 && juce::CharPointer_UTF8::isByteOrderMark (content->getData()) ? 3 : 0;
    // Fetched after the append, which may move the block. The size leaves out the added zero: a
    // 10-byte file with a byte order mark gives size 7, and utf8[7] is that zero.
    const auto* utf8 = static_cast<const char*> (content->getData()) + start;
    const auto size = fileSize - start;

    const auto check = PatchXmlPrecheck::check (utf8, size, { (size_t) maxFileBytes, maxElementDepth });

    if (! check.safe)
        return {};

    // Parameter values are most of a file; when they are not wanted and plain, the
    // parser never sees them.
    const auto cut = parts == Parts::withoutParameterValues && check.hasPlainParameterBody();
    // Joins the text before and after the values. With a body from 400 to 9000 in 10000 bytes, the
    // parser gets 400 + 1000 bytes.
    juce::XmlDocument document (cut ? juce::String::fromUTF8 (utf8, (int) check.parameterBodyStart)
                                          + juce::String::fromUTF8 (utf8 + check.parameterBodyEnd,
                                                                    (int) (size - check.parameterBodyEnd))
                                    : juce::String::fromUTF8 (utf8, (int) size));
    const auto root = document.getDocumentElement();

    if (root == nullptr || root->getTagName() != ids::Patch.toString())
        return {};

    return toTree (*root, parts);
}

// Changes the patch's name before writing, so the caller's tree keeps the new name even when the
// write fails.
bool PatchFile::writeUnique (juce::ValueTree& patch, juce::File file,
                             const std::function<bool (const juce::String&)>& nameIsTaken)
{
    auto metadata = patch.getChildWithName (ids::Metadata);

    if (file.existsAsFile())
    {
        file = ChildFile::nonexistentSibling (file);

        if (metadata.isValid())
            metadata.setProperty (ids::Name, file.getFileNameWithoutExtension(), nullptr);
    }

    if (metadata.isValid())
    {
        const auto baseName = metadata[ids::Name].toString();

        // The number always goes on the first name: "Lead", "Lead (1)", "Lead (2)". The file name
        // does not follow these numbers, and the loop ends only once nameIsTaken returns false.
        for (int counter = 1; nameIsTaken (metadata[ids::Name].toString()); ++counter)
            metadata.setProperty (ids::Name, baseName + " (" + juce::String (counter) + ")", nullptr);
    }

    return write (patch, file);
}
