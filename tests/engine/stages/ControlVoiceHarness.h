#pragma once

#include "engine/stages/ControlStage.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

inline const ControlStage& coreOf(const ControlStage& stage) { return stage; }

// Drives a control stage (the DSP core or the parameter-bound stage) the way a voice does: prepare, cut the sub-block at the returned
// length (and at most maxSubBlock), render; collects both envelope slots and the LFO outputs.
template <typename Stage>
struct ControlVoiceHarness
{
    explicit ControlVoiceHarness(Stage& s, long maxSub = 32) : stage(s), maxSubBlock(maxSub)
    {
        for (auto& slot : *bank)
            slot.fill(7.0f); // a sentinel, so writes outside slots 11 and 12 show
        stage.setBuffers(*bank);
    }

    void run(long samples)
    {
        for (long done = 0; done < samples;)
        {
            if (drainQueues)
                drainQueues((int) maxSubBlock);
            const long limit = stage.prepareSubBlock(heldKeys);
            const long n = std::min({ limit, maxSubBlock, samples - done });
            cycleStarts.push_back(coreOf(stage).isCycleStart() ? (long) adsr.size() : -1);
            stage.renderSubBlock(n);
            const auto& b = *bank;
            adsr.insert(adsr.end(), b[ControlStage::adsrSlot].begin(), b[ControlStage::adsrSlot].begin() + n);
            ar.insert(ar.end(), b[ControlStage::arSlot].begin(), b[ControlStage::arSlot].begin() + n);
            square.insert(square.end(), (size_t) n, coreOf(stage).getLfoSquare());
            done += n;
        }
    }

    std::vector<long> cycleStartPositions() const
    {
        std::vector<long> positions;
        for (long p : cycleStarts)
            if (p >= 0)
                positions.push_back(p);
        return positions;
    }

    Stage& stage;
    long maxSubBlock;
    // The owner's change queues, drained before each sub-block as a voice does.
    std::function<void(int)> drainQueues;
    int heldKeys = 0;
    std::unique_ptr<WorkBufferBank> bank = std::make_unique<WorkBufferBank>();
    std::vector<float> adsr;
    std::vector<float> ar;
    std::vector<float> square;
    std::vector<long> cycleStarts;
};
