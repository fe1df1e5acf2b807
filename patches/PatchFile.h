#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

// A patch tree as an XML file: written by the framework's XML writer in its
// default layout through a temporary file, read back with every attribute as a
// text property.
class PatchFile
{
public:
    // Patch files are tens of kilobytes; anything far larger is not one.
    static constexpr juce::int64 maxFileBytes = 16 * 1024 * 1024;
    static constexpr int maxElementDepth = 32;

    // True when the file now holds the tree; creates missing folders.
    static bool write (const juce::ValueTree& patch, const juce::File& file);

    // What of a patch file to turn into a tree: the library needs all but the
    // parameter values, which make up nearly all of a file.
    enum class Parts
    {
        all,
        withoutParameterValues
    };

    // The tree of a patch file, or an invalid tree when the file cannot be read, is
    // not well-formed XML within the size and nesting limits, declares a document
    // type or its root element is not "patch". Without parameter values,
    // "parameter_data" is there but empty.
    static juce::ValueTree read (const juce::File& file, Parts parts = Parts::all);

    // Element name as type, attributes as text properties, child elements as children.
    static juce::ValueTree toTree (const juce::XmlElement& element, Parts parts = Parts::all);

    // Writes the patch under a file name that does not overwrite an existing file
    // and a patch name that nameIsTaken rejects, changing the patch's "name" to
    // match. False when the file could not be written.
    static bool writeUnique (juce::ValueTree& patch, juce::File file,
                             const std::function<bool (const juce::String&)>& nameIsTaken);
};
