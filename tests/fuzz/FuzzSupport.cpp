/*
 * Gives the harnesses their common ground: a running framework, folders redirected into a scratch
 * folder, and a check that ends the run. Everything hangs on scratch(), whose first call builds
 * the environment; writeInput() goes through it, while deliverMessages() and check() do not.
 */
#include "tests/fuzz/FuzzSupport.h"

#include "processor/Paths.h"

#include <cstdio>
#include <cstdlib>

namespace
{
struct Environment
{
    Environment()
    {
        folder.createDirectory();
        roots = std::make_unique<Paths::ScopedRoots>(
            Paths::Roots { folder.getChildFile("user"), folder.getChildFile("machine") });
    }

    // Members are built in this order: the framework before any other JUCE object, and the folder
    // before the constructor body that redirects the roots into it.
    juce::ScopedJuceInitialiser_GUI framework;
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("morvex-fuzz-" + juce::String(juce::Time::currentTimeMillis()) + "-"
                                          + juce::String(juce::Random::getSystemRandom().nextInt()));
    std::unique_ptr<Paths::ScopedRoots> roots;
};
} // namespace

juce::File fuzz::scratch()
{
    // Never destroyed: the framework is not shut down under objects that outlive the run;
    // only the folder goes at exit.
    static auto* environment = [] {
        auto* created = new Environment();
        std::atexit([] { scratch().deleteRecursively(); });
        return created;
    }();
    return environment->folder;
}

juce::File fuzz::writeInput(const std::uint8_t* data, std::size_t size, const juce::String& name)
{
    const auto file = scratch().getChildFile(name);
    check(file.replaceWithData(data, size), "the input can be written");
    return file;
}

void fuzz::deliverMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil(1);
}

void fuzz::check(bool condition, const char* promise)
{
    if (condition)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    // Aborting is what makes the fuzzer report the current input as a crash and keep it.
    std::abort();
}
