// The right channel's time coming back onto the left's (offset back to its centre, or an unlinked right
// time set equal to the left): the right echo glides there as it glided away, and once it has arrived
// the delay plays exactly as one that never left.
#include "DelayRig.h"

using qvtest::DelayRig;

namespace
{
    constexpr double rate = 48000.0;

    // Each step's output is held to `limit` times the input's own largest sample step: a glide changes the
    // pitch a little, a jump of the read position shows as a step many times larger.
    struct Step { double atSeconds; const char* id; float value; float limit = 2.0f; bool both = false; };

    struct Case
    {
        const char* name;
        int blockSize;
        DelayRig::Settings start, reference;
        std::vector<Step> steps;
    };

    /** A steady 100 Hz sine at 0.5 on both channels, from sample `first` on. */
    juce::AudioBuffer<float> sine (int first, int numSamples)
    {
        juce::AudioBuffer<float> b (2, numSamples);
        for (int i = 0; i < numSamples; ++i)
            for (int ch = 0; ch < 2; ++ch)
                b.setSample (ch, i, 0.5f * (float) std::sin (juce::MathConstants<double>::twoPi * 100.0 * (first + i) / rate));
        return b;
    }

    float largestStep (const juce::AudioBuffer<float>& b, int ch)
    {
        float m = 0.0f;
        for (int i = 1; i < b.getNumSamples(); ++i)
            m = juce::jmax (m, std::abs (b.getSample (ch, i) - b.getSample (ch, i - 1)));
        return m;
    }

    /** Two delays play the same sine: `moved` takes the case's parameter steps, `still` starts where the
        right time ends and takes only the steps marked for both. */
    struct Pair
    {
        explicit Pair (const Case& c)
            : moved (c.start, 2, true, rate, c.blockSize), still (c.reference, 2, true, rate, c.blockSize), blockSize (c.blockSize) {}

        void apply (const Step& s)
        {
            moved.set ({ { s.id, s.value } });
            if (s.both)
                still.set ({ { s.id, s.value } });
        }

        /** Plays the sine on to the given time (rounded to whole blocks) and returns what `moved` gave. */
        juce::AudioBuffer<float> playUntil (double seconds)
        {
            const int end = juce::roundToInt (seconds * rate / blockSize) * blockSize;
            auto in = sine (played, end - played);
            stillOut = still.render (in);
            played = end;
            return moved.render (in);
        }

        DelayRig moved, still;
        const int blockSize;
        int played = 0;
        juce::AudioBuffer<float> stillOut;
    };
}

TEST (SimpleDelay, RightTimeReturnsToTheLeftWithoutAJump)
{
    const Case cases[] = {
        { "offset 0.5 -> 0.8 -> 0.5, blocks of 64", 64, {}, {}, { { 1.0, "simpl_offst", 0.8f, 1.0f }, { 1.3, "simpl_offst", 0.5f } } },
        { "offset 0.5 -> 0.8 -> 0.5, blocks of 512", 512, {}, {}, { { 1.0, "simpl_offst", 0.8f, 1.0f }, { 1.3, "simpl_offst", 0.5f } } },
        { "offset leaves the centre again while the right time still glides back", 128, {}, {},
          { { 1.0, "simpl_offst", 0.8f }, { 1.3, "simpl_offst", 0.5f }, { 1.6, "simpl_offst", 0.8f }, { 1.9, "simpl_offst", 0.5f } } },
        { "offset back to the centre while the left time moves", 256, {}, {},
          { { 1.0, "simpl_offst", 0.2f }, { 1.3, "simpl_offst", 0.5f }, { 1.5, "simpl_timel", 0.6f, 2.0f, true } } },
        { "unlinked right time away and stepped back onto the left", 512, { { "simpl_unlink", 1.0f }, { "simpl_timer", 0.5f } },
          { { "simpl_unlink", 1.0f }, { "simpl_timer", 0.5f } }, { { 1.0, "simpl_timer", 0.6f }, { 1.3, "simpl_timer", 0.5f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Pair pair (c);
        pair.playUntil (c.steps.front().atSeconds); // the echoes build up to their steady level

        const float inputStep = largestStep (sine (0, (int) rate / 100), 0);
        juce::AudioBuffer<float> out;
        for (size_t s = 0; s < c.steps.size(); ++s)
        {
            pair.apply (c.steps[s]);
            // The last step plays on until every glide is over.
            out = pair.playUntil (s + 1 < c.steps.size() ? c.steps[s + 1].atSeconds : c.steps[s].atSeconds + 6.0);
            for (int ch = 0; ch < 2; ++ch)
                EXPECT_LT (largestStep (out, ch) / inputStep, c.steps[s].limit)
                    << "channel " << ch << " after step " << s << " (" << c.steps[s].id << " " << c.steps[s].value << ")";
        }

        // Arrived: with the lines and filters cleared, it plays exactly as a delay whose right time never moved.
        for (auto* rig : { &pair.moved, &pair.still })
            rig->engine->reset();
        out = pair.playUntil (pair.played / rate + 0.5);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < out.getNumSamples(); ++i)
                ASSERT_EQ (out.getSample (ch, i), pair.stillOut.getSample (ch, i)) << "channel " << ch << ", sample " << i;
        for (int i = 0; i < out.getNumSamples(); ++i)
            ASSERT_EQ (out.getSample (0, i), out.getSample (1, i)) << "sample " << i;
    }
}
