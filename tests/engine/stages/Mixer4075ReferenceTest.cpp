// The "4075" filter path of the mixer stage against a plain sample-by-sample chain of the
// same parts: two low-pass sections with the soft limiter between them at 2 fs, the
// half-band decimator, then the high-pass at fs. Loud inputs drive the limiter.
#include "engine/dsp/Biquad.h"
#include "engine/dsp/Downsampler2x.h"
#include "engine/dsp/PolyphaseIir2Designer.h"
#include "engine/parameters/ParameterIDs.h"
#include "engine/stages/KV_MixerStage.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace
{
namespace ID = ParameterIDs;
constexpr float fs = 48000.0f;
constexpr int subBlock = 32;

// The chain written out one 2 fs sample at a time.
class Reference4075
{
public:
    Reference4075 (float cutoff, float resonance, float highPass)
    {
        // Both sections run before the decimator and so are designed at 2 fs, while the high-pass
        // runs after it and is designed at fs.
        const auto sections = dsp::BiquadPrototype::lowpass_4075 (resonance);
        for (size_t s = 0; s < 2; ++s)
            lowPass[s].set_design (sections[s], cutoff, 2.0 * fs);
        std::vector<double> coefs;
        dsp::PolyphaseIir2Designer::compute_coefs (coefs, 0.01);
        down.set_coefs (coefs);
        // The parameter highPass hides the filter member of the same name, so this-> is needed to
        // reach the filter.
        this->highPass.set_design (dsp::BiquadPrototype::highpass (0.70710677), highPass, fs);
    }

    // Two samples at 2 fs in, one at fs out.
    float process (float a, float b)
    {
        // A braced list is evaluated left to right, so a goes through the filters and the level
        // follower before b. The other order would feed their state the samples swapped.
        float pair[2] { stage (a), stage (b) };
        float y = down.process_sample (pair);
        highPass.process_block (&y, 1);
        return y;
    }

private:
    float stage (float x)
    {
        lowPass[0].process_block (&x, 1);
        // The cubic term bends the signal only slightly at these levels: for x = 12 the factor is
        // 1 - 2.5431316e-6 * 144, about 0.99963.
        const float shaped = x * (1.0f - 2.5431316e-6f * x * x);
        // The quarter scale puts the limiter's threshold at a magnitude of 4. A steady magnitude
        // of 8 gives a = 2, level settles at 2, and the output is 8 / 2 = 4.
        const float a = std::abs (shaped * 0.25f);
        level += (a - level) * (a > level ? attack : release);
        x = level > 1.0f ? shaped / level : shaped;
        lowPass[1].process_block (&x, 1);
        return x;
    }

    // Time constants of 1 ms and 10 ms, counted in samples at 2 fs: 96 and 960. The coefficients
    // come to about 0.0104 for a rising level and 0.00104 for a falling one.
    const float attack = (float) (1.0 - std::exp (-1.0 / (0.001 * 2.0 * fs)));
    const float release = (float) (1.0 - std::exp (-1.0 / (0.01 * 2.0 * fs)));
    float level = 0.0f;
    std::array<dsp::Biquad, 2> lowPass;
    dsp::Downsampler2x<8> down;
    dsp::Biquad highPass;
};

struct Case
{
    const char* name;
    float cutoff, resonance, amplitude;
};
} // namespace

TEST (Mixer4075Reference, StageMatchesThePlainChain)
{
    // The test input reaches at most 1.1 times the amplitude (saw 1 plus noise 0.1), so the quiet
    // case feeds in 0.55 at most, well under the limiter's threshold of 4.
    const Case cases[] {
        { "quiet, open", 8000.0f, 0.0f, 0.5f },
        { "limited, low cutoff", 500.0f, 0.0f, 12.0f },
        { "limited, full resonance", 2000.0f, 1.0f, 6.0f },
    };
    for (const auto& c : cases)
    {
        auto processor = std::make_unique<Morvex3AudioProcessor>();
        auto bank = std::make_unique<WorkBufferBank>();
        KV_MixerStage mixer { processor->getValueTreeState(), fs, processor->getTimeUnit(), processor->getMacroManager() };
        mixer.setSampleRate (fs);
        mixer.setBuffers (*bank);
        auto set = [&] (const juce::String& id, float value) {
            auto* p = processor->getValueTreeState().getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        };
        set (ID::NoiseRingMod, 1.0f);
        set (ID::NoiseAmp, 1.0f);
        set (ID::VCAGain, 1.0f);
        set (ID::VCAEnvDepth, 0.0f);
        set (ID::VCFType, 0.0f);
        set (ID::VCFFreq, c.cutoff);
        set (ID::VCFResonance, c.resonance);
        set (ID::HPFCutoff, 16.0f);
        // Settles the parameter ramps, then snaps the smoothers and clears the filters.
        for (int k = 0; k < 16; ++k)
        {
            mixer.processParameterChangeQueue (subBlock);
            std::fill_n ((*bank)[8].data(), 2 * subBlock, 0.0f);
            mixer.processSubBlock (subBlock, {});
        }
        mixer.clearBuffers();

        // A saw at 2 fs with a noise edge, swelling in loudness, so the limiter attacks and releases.
        std::vector<float> in (2 * 9600);
        uint32_t state = 7;
        for (size_t i = 0; i < in.size(); ++i)
        {
            const double swell = 0.5 - 0.5 * std::cos (2.0 * M_PI * (double) i / (double) in.size());
            const double saw = std::fmod ((double) i * 0.01, 2.0) - 1.0;
            // The state wraps modulo 2^32 and starts from a fixed seed, so every run gets the same
            // noise. The shift leaves 24 bits, and dividing by 2^24 then subtracting 0.5 gives
            // values from -0.5 up to just under 0.5.
            const double noise = (double) ((state = state * 1664525u + 1013904223u) >> 8) / 16777216.0 - 0.5;
            in[i] = (float) (c.amplitude * swell * (saw + 0.2 * noise));
        }

        std::vector<float> stage;
        // The 9600 output samples are exactly 300 sub-blocks, so the copy below never reads past
        // the end of the input.
        for (size_t done = 0; done < in.size() / 2; done += subBlock)
        {
            mixer.processParameterChangeQueue (subBlock);
            std::copy_n (in.data() + 2 * done, 2 * subBlock, (*bank)[8].data());
            mixer.processSubBlock (subBlock, {});
            stage.insert (stage.end(), (*bank)[14].begin(), (*bank)[14].begin() + subBlock);
        }

        // The cutoff is read back from the mixer instead of taken from the case, so rounding in
        // the parameter mapping does not count as a difference between the chains.
        Reference4075 reference (mixer.getCore().getLastCutoff(), c.resonance, 16.0f);
        double worst = 0.0, peak = 0.0;
        for (size_t i = 0; i < stage.size(); ++i)
        {
            const float r = reference.process (in[2 * i], in[2 * i + 1]);
            worst = std::max (worst, (double) std::abs (stage[i] - r));
            peak = std::max (peak, (double) std::abs (r));
        }
        std::printf ("[ 4075 ] %-26s peak %.3f, largest difference from the plain chain %.2e\n", c.name, peak, worst);
        // The tolerance scales with the peak but not below a peak of 1: a peak of 4 allows 4e-5, a
        // peak of 0.3 still allows 1e-5.
        EXPECT_LE (worst, 1e-5 * std::max (peak, 1.0)) << c.name;
    }
}
