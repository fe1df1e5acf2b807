/*
 * Lets MIDI controllers move parameters, with the mappings kept as children of mappingTree. Every
 * edit of a mapping goes to that tree, whose listener callbacks rebuild the flat list that
 * applyController() walks. While learning is on, controllers move nothing; their numbers pass
 * through learnQueue to a timer, which maps the latest one to the focussed parameter. The learning
 * property in the tree is the switch, and the atomic flag follows it through learningSwitched().
 */
#include "processor/MidiCCManager.h"

#include "engine/parameters/ParameterIDs.h"
#include "engine/parameters/StateNodes.h"

namespace
{
namespace Nodes = Constants::StateNodes;

const juce::Identifier mappingTreeType { "MIDICC" };
const juce::Identifier mappingType { "MAPPING" };
const juce::Identifier modWheelSensitivity { "modWheelSensitivity" };

constexpr int modWheelController = 1;
constexpr int learnTimerMs = 1;
} // namespace

MidiCCManager::MidiCCManager(juce::AudioProcessorValueTreeState& tree, const juce::ValueTree& storedMappings)
    : mappingTree(mappingTreeType), parameters(tree)
{
    if (storedMappings.hasType(mappingTreeType))
        mappingTree = storedMappings.createCopy();
    else
        setDefaultState();

    // A stored tree may have been saved while learning, so the switch is forced off. The listener
    // is not attached yet, which is why the first list has to be published by hand.
    mappingTree.setProperty(Nodes::MidiLearn, false, nullptr);
    publishMappings();
    mappingTree.addListener(this);
}

MidiCCManager::~MidiCCManager()
{
    mappingTree.removeListener(this);
    stopTimer();
}

void MidiCCManager::setDefaultState()
{
    mappingTree.setProperty(Nodes::MidiLearn, false, nullptr);
    mappingTree.setProperty(Nodes::FocussedCCParam, ParameterIDs::VCO1FreqCoarse, nullptr);
}

void MidiCCManager::setFocussedParam(const juce::String& parameterID)
{
    mappingTree.setProperty(Nodes::FocussedCCParam, parameterID, nullptr);
}

void MidiCCManager::removeMapping(const juce::String& parameterID)
{
    auto mapping = findMapping(parameterID);
    // The removal callback publishes the shorter list, so nothing more is needed here.
    if (mapping.isValid())
        mappingTree.removeChild(mapping, parameters.undoManager);
}

int MidiCCManager::getCCNumberForParam(const juce::String& parameterID) const
{
    const auto mapping = findMapping(parameterID);
    return mapping.isValid() ? static_cast<int>(mapping[Nodes::MidiCCNumber]) : -1;
}

void MidiCCManager::collectLearnedController(int controllerNumber) noexcept
{
    if (! isLearning())
        return;

    // A full queue gives a block size of 0 and the number is dropped. One slot never wraps round,
    // so the second block needs no look. The slot counts as written when scope ends, after the
    // number is in it.
    const auto scope = learnQueue.write(1);
    if (scope.blockSize1 > 0)
        learnSlots[static_cast<size_t>(scope.startIndex1)] = controllerNumber;
}

void MidiCCManager::applyController(int controllerNumber, int value) noexcept
{
    if (isLearning())
        return;

    const SnapshotPublisher<MappingList>::ReadScope list(mappings);
    for (const auto& mapping : *list)
    {
        // The search goes on after a match, because one controller may drive several parameters.
        if (mapping.controllerNumber != controllerNumber)
            continue;

        const float scaled = static_cast<float>(value) / 127.0f;
        // Switches turn on from 64 upwards. For the mod wheel's depth mapping the scale caps the
        // travel: with 0.25, a value of 127 gives 0.25 instead of 1.
        const float normalised = mapping.isSwitch          ? (value > 63 ? 1.0f : 0.0f)
                                 : mapping.isModWheelDepth ? getModWheelScale() * scaled
                                                           : scaled;
        mapping.parameter->setValueNotifyingHost(normalised);
    }
}

void MidiCCManager::valueTreePropertyChanged(juce::ValueTree& tree, const juce::Identifier& property)
{
    if (property == Nodes::MidiLearn)
    {
        learningSwitched();
    }
    else if (property == modWheelSensitivity)
    {
        static constexpr float scales[] { 0.1f, 0.25f, 1.0f };
        const int choice = tree[property];
        // Any other choice leaves the scale as it was.
        if (choice >= 0 && choice < 3)
            modWheelScale.store(scales[choice], std::memory_order_relaxed);
    }
    else if (tree.getParent() == mappingTree)
    {
        // Only a mapping's own properties matter here, such as a new controller number. A change
        // of the focussed parameter is made on the root and needs no new list.
        publishMappings();
    }
}

void MidiCCManager::valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&)
{
    publishMappings();
}

void MidiCCManager::valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int)
{
    publishMappings();
}

void MidiCCManager::valueTreeChildOrderChanged(juce::ValueTree&, int, int)
{
    publishMappings();
}

void MidiCCManager::valueTreeRedirected(juce::ValueTree&)
{
    learningSwitched();
    publishMappings();
}

void MidiCCManager::learningSwitched()
{
    const bool on = mappingTree[Nodes::MidiLearn];
    // Setting the same state again must not restart the timer or throw away waiting numbers.
    if (on == isLearning())
        return;

    // A collect call that saw learning still on may have queued its number after the last
    // switch-off; clearing first keeps it from being mapped now.
    discardQueuedControllers();
    learning.store(on, std::memory_order_release);
    if (on)
    {
        startTimer(learnTimerMs);
    }
    else
    {
        stopTimer();
        discardQueuedControllers();
    }
}

void MidiCCManager::timerCallback()
{
    const int ready = learnQueue.getNumReady();
    if (ready == 0)
        return;

    // Only the last controller of a tick stays mapped.
    int last = -1;
    learnQueue.read(ready).forEach([this, &last](int index) { last = learnSlots[static_cast<size_t>(index)]; });
    // Learning stays on afterwards, so a controller arriving in a later tick replaces this one.
    learn(last);
}

// A parameter that already has a mapping gets the new number in place, so learning never adds a
// second one for it.
void MidiCCManager::learn(int controllerNumber)
{
    const auto focussed = mappingTree[Nodes::FocussedCCParam].toString();
    auto mapping = findMapping(focussed);
    if (mapping.isValid())
    {
        mapping.setProperty(Nodes::MidiCCNumber, controllerNumber, parameters.undoManager);
        return;
    }

    juce::ValueTree fresh(mappingType);
    // The properties are set before the mapping joins the tree, so the child-added callback
    // publishes it complete and undo sees a single step.
    fresh.setProperty(Nodes::ParameterID, focussed, nullptr);
    fresh.setProperty(Nodes::MidiCCNumber, controllerNumber, nullptr);
    mappingTree.appendChild(fresh, parameters.undoManager);
}

void MidiCCManager::discardQueuedControllers()
{
    // The temporary returned by read() moves the read position on when it is destroyed, which
    // drops the entries unread.
    learnQueue.read(learnQueue.getNumReady());
}

void MidiCCManager::publishMappings()
{
    auto list = std::make_unique<MappingList>();
    for (const auto& child : mappingTree)
    {
        if (! child.hasType(mappingType))
            continue;

        const auto id = child[Nodes::ParameterID].toString();
        // Mappings of IDs the table does not hold stay in the tree but act on nothing.
        if (auto* parameter = parameters.getParameter(id))
            list->push_back({ parameter, static_cast<int>(child[Nodes::MidiCCNumber]), parameter->isBoolean(),
                              static_cast<int>(child[Nodes::MidiCCNumber]) == modWheelController
                                  && id == ParameterIDs::PPCLfoDepth });
    }
    // The list is filled completely before it is handed over, so a reader does not meet one that
    // is still growing.
    mappings.publish(std::move(list));
}

// Gives the first match as a handle into the tree, which lets learn() edit the mapping directly.
juce::ValueTree MidiCCManager::findMapping(const juce::String& parameterID) const
{
    for (const auto& child : mappingTree)
        if (child.hasType(mappingType) && child[Nodes::ParameterID].toString() == parameterID)
            return child;
    return {};
}
