// Bounded fuzzing of the host state input: mutations of a valid state block and random bytes, each
// handed over and applied as the host's restore would be. Nothing may crash or hang (and nothing leaks,
// which the sanitizer run checks), and a valid state still loads afterwards.
#include "StateTestSupport.h"

using namespace qvtest;

namespace
{
    juce::MemoryBlock mutate (const juce::MemoryBlock& valid, juce::Random& random)
    {
        juce::MemoryBlock block (valid);
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        const auto size = (int) block.getSize();

        switch (random.nextInt (8))
        {
            case 0: // flip a few bits anywhere, header included
                for (int i = random.nextInt (8) + 1; --i >= 0;)
                    bytes[random.nextInt (size)] ^= (juce::uint8) (1 << random.nextInt (8));
                break;

            case 1: // overwrite a run of bytes
            {
                const int start = random.nextInt (size);
                for (int i = start; i < juce::jmin (size, start + random.nextInt (64) + 1); ++i)
                    bytes[i] = (juce::uint8) random.nextInt (256);
                break;
            }

            case 2: // truncate
                block.setSize ((size_t) random.nextInt (size), false);
                break;

            case 3: // insert random bytes in the text
            {
                juce::MemoryBlock noise ((size_t) random.nextInt (32) + 1);
                random.fillBitsRandomly (noise.getData(), noise.getSize());
                block.insert (noise.getData(), noise.getSize(), (size_t) (8 + random.nextInt (size - 8)));
                break;
            }

            case 4: // a random length field
            {
                const auto length = (juce::uint32) random.nextInt64();
                std::memcpy (bytes + 4, &length, sizeof length);
                break;
            }

            case 5: // replace an attribute value with a hostile token, keeping the block consistent
            {
                auto element = elementOf (valid);
                static const char* tokens[] = { "nan", "-inf", "1e999", "-1e30", "", "x", "99999999999", "-0", "4096.", "TB:",
                                                "\xc3\x28", "&amp;", "0x7fffffff", "  1  " };
                for (int i = random.nextInt (6) + 1; --i >= 0;)
                {
                    const int attribute = random.nextInt (element->getNumAttributes());
                    element->setAttribute (element->getAttributeName (attribute), tokens[random.nextInt (juce::numElementsInArray (tokens))]);
                }
                return blockOf (*element);
            }

            case 6: // pure random bytes, sometimes behind a valid magic number
            {
                juce::MemoryBlock noise ((size_t) random.nextInt (2048));
                random.fillBitsRandomly (noise.getData(), noise.getSize());
                if (noise.getSize() >= 4 && random.nextBool())
                    std::memcpy (noise.getData(), bytes, 4);
                return noise;
            }

            default: // cut the text in two and swap the halves
            {
                const auto text = juce::String::fromUTF8 ((const char*) bytes + 8, size - 9);
                const int cut = random.nextInt (juce::jmax (1, text.length()));
                const auto rotated = text.substring (cut) + text.substring (0, cut);
                const auto utf8 = rotated.toUTF8();
                juce::MemoryBlock swapped (valid);
                swapped.setSize (8, false);
                const auto length = (juce::uint32) (utf8.sizeInBytes());
                swapped.append (utf8.getAddress(), length);
                std::memcpy (static_cast<char*> (swapped.getData()) + 4, &length, sizeof length);
                return swapped;
            }
        }
        return block;
    }
}

TEST (StateFuzz, MutatedAndRandomBlocksNeverBreakTheProcessor)
{
    QvtesselAudioProcessor donor;
    for (int i = 0; i < donor.getParameterIds().size(); ++i)
        setNormalised (donor, i, std::fmod (0.31f * (float) i, 1.0f));
    const auto valid = stateOf (donor);

    QvtesselAudioProcessor target;
    target.prepareToPlay (44100.0, 128);
    auto audio = constantBuffer (3, 128, 0.25f);
    juce::Random random (20261213);
    int applied = 0;

    for (int round = 0; round < 2500; ++round)
    {
        const auto block = mutate (valid, random);
        target.setStateInformation (block.getData(), (int) block.getSize());

        // Apply it as the timers would, without waiting for them.
        applyPendingRest (target);
        applied += (int) target.getStateLoadingValue().getValue() == 1 ? 1 : 0;
        target.timerCallback (QvtesselAudioProcessor::stateLoadedTimer);

        if (round % 25 == 0)
        {
            runBlocks (target, audio, 128);
            for (int i = 0; i < 128; ++i)
                ASSERT_TRUE (std::isfinite (audio.getSample (0, i))) << "round " << round;
        }
    }

    EXPECT_GT (applied, 250) << "too few mutations reached the state application to exercise it";
    for (int i = 0; i < target.getParameterIds().size(); ++i)
        ASSERT_TRUE (std::isfinite (target.getParameterByIndex (i))) << target.getParameterIds()[i];

    restore (target, valid);
    expectSameParameters (donor, target);
}
