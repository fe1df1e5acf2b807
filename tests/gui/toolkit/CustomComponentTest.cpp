/*
 * Checks how a value component tells its listeners: at once, one time per change, and no further
 * once a listener has deleted the component.
 */
#include "gui/toolkit/KV_CustomComponent.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{
struct EditableComponent : KV_CustomComponent
{
    void edit(float v)
    {
        value = v;
        handleAsyncUpdate();
    }
};

struct Heard : KV_CustomComponent::Listener
{
    explicit Heard(std::function<void()> onChange = {}) : action(std::move(onChange)) {}
    void componentValueChanged(KV_CustomComponent* c) override
    {
        // The value is read before the action runs, because the action may delete the component
        // that c points to.
        values.push_back(c->value);
        if (action)
            action();
    }
    std::vector<float> values;
    std::function<void()> action;
};

TEST(CustomComponent, ListenersHearEachChangeAtOnceAndAreAddedOnlyOnce)
{
    EditableComponent component;
    Heard heard;
    component.addListener(&heard);
    // The second add must have no effect; otherwise each edit would be recorded twice.
    component.addListener(&heard);
    component.edit(0.25f);
    component.edit(0.5f);
    EXPECT_EQ(heard.values, (std::vector<float> { 0.25f, 0.5f }));
    component.removeListener(&heard);
    component.edit(0.75f);
    EXPECT_EQ(heard.values.size(), 2u);
}

TEST(CustomComponent, TellingStopsWhenAListenerDeletesTheComponent)
{
    auto component = std::make_unique<EditableComponent>();
    Heard first, deleter { [&] { component.reset(); } };
    component->addListener(&first);
    component->addListener(&deleter); // told first: the newest listener goes first
    component->edit(1.0f);
    EXPECT_EQ(component, nullptr);
    EXPECT_EQ(deleter.values.size(), 1u);
    // This listener was still waiting its turn when the component went, so the loop over the
    // listeners must have stopped.
    EXPECT_TRUE(first.values.empty());
}
} // namespace
