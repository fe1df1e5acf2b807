// morvex_cpt: packs a folder into a resource archive, lists an archive or verifies one.

#include "resources/CPTException.h"
#include "resources/CPTFile.h"
#include "tools/cpt/CPTWriter.h"

#include <iostream>

namespace
{
// Exit code 2 marks a wrong call, apart from the 1 that pack and inspect return when the work
// itself fails. The text goes to stderr, so a redirected listing never contains it.
int usage()
{
    std::cerr << "usage: morvex_cpt pack <folder> <archive> [--plain]\n"
                 "       morvex_cpt list <archive>\n"
                 "       morvex_cpt verify <archive>\n";
    return 2;
}

juce::File argumentFile(const char* argument)
{
    // An absolute argument replaces the working directory here, while a relative one is joined to
    // it.
    return juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argument));
}

int pack(const juce::File& folder, const juce::File& archive, kvx::CPTWriter::Form form)
{
    kvx::CPTWriter writer;
    // One result carries both steps: if reading the folder fails, Write is never reached and the
    // first error is the one printed.
    auto result = writer.AddFolder(folder);
    if (result.wasOk())
        result = writer.Write(archive, form);
    if (result.failed())
    {
        std::cerr << "morvex_cpt: " << result.getErrorMessage() << "\n";
        return 1;
    }
    return 0;
}

// Opens the archive, which checks its header and index, and for verify reads every entry whole.
int inspect(const juce::File& file, bool listing)
{
    try
    {
        kvx::CPTFile archive(file.getFullPathName());
        for (const auto& entry : archive.GetEntries())
        {
            if (listing)
                std::cout << (entry.isFolder ? "folder " : "file   ") << entry.size << "\t" << entry.path << "\n";
            else if (auto input = archive.CreateInputStreamForPath(entry.path))
            {
                char buffer[4096];
                // The bytes are dropped; reading to the end is the test, because an exception
                // thrown on the way lands in the catch below and turns the exit code to 1.
                while (input->Read(buffer, sizeof(buffer)) > 0) {}
            }
        }
        if (! listing)
            std::cout << file.getFullPathName() << ": " << archive.GetEntries().size() << " entries, "
                      << (archive.IsEnciphered() ? "enciphered" : "plain") << ", readable\n";
    }
    catch (const kvx::Exception& e)
    {
        std::cerr << "morvex_cpt: " << file.getFullPathName() << ": " << e.GetMessage() << " (" << e.GetCode() << ")\n";
        return 1;
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    const juce::String command = argc > 1 ? argv[1] : "";
    // argc counts the program name, so pack with two paths gives 4 and --plain makes it 5. Any
    // other fifth argument leads to the usage text.
    if (command == "pack" && (argc == 4 || (argc == 5 && juce::String(argv[4]) == "--plain")))
        return pack(argumentFile(argv[2]), argumentFile(argv[3]),
                    argc == 5 ? kvx::CPTWriter::Form::plain : kvx::CPTWriter::Form::enciphered);
    if ((command == "list" || command == "verify") && argc == 3)
        return inspect(argumentFile(argv[2]), command == "list");
    return usage();
}
