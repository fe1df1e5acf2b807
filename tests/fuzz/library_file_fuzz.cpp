// A library file: read and populated, written, read back equal.
#include "tests/fuzz/FuzzSupport.h"

#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "patches/KV_GzipHandler.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeInput(data, size, "UPB_md_lib.xml");
    KVJuce_UPB_MDL_Manager library(nullptr, file);
    // Input that does not load as a library is a normal outcome, not a broken promise.
    if (! library.populateVTFromFile())
        return 0;

    fuzz::check(library.writeToFile(), "a loaded library can be stored");
    // Reading through the handler instead of the manager compares the stored file itself with the
    // tree still in memory.
    const auto readBack = KV_GzipHandler::getValueTreeFromFile(file);
    fuzz::check(readBack.isEquivalentTo(library.libraryTree), "a stored library reads back equal");
    return 0;
}
