#pragma once

#include "plugin/PluginProcessor.h"
#include "plugin/state/HostStateBlock.h"
#include "support/MessagePump.h"
#include "support/ProcessorFixture.h"
#include <gtest/gtest.h>
#include <atomic>
#include <functional>
#include <thread>

namespace qvtest
{
    inline juce::MemoryBlock stateOf (QvtesselAudioProcessor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    inline std::unique_ptr<juce::XmlElement> elementOf (const juce::MemoryBlock& block)
    {
        return HostStateBlock::read (block.getData(), (int) block.getSize());
    }

    inline juce::MemoryBlock blockOf (const juce::XmlElement& element)
    {
        juce::MemoryBlock block;
        HostStateBlock::write (element, block);
        return block;
    }

    /** A host block holding text's bytes as they are, however long and whatever they are. */
    inline juce::MemoryBlock blockOfText (const std::string& text)
    {
        juce::MemoryOutputStream out (text.size() + 9);
        out.writeInt ((int) HostStateBlock::magic);
        out.writeInt ((int) text.size());
        out.write (text.data(), text.size());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    /** Holds the thread that announces a change of one parameter to the host there, once, and runs
        whileHeld meanwhile. The framework announces a change on the thread that made it, once the value
        is stored, holding none of its locks: a door is held once its bypass is set ahead, an application
        while it stores a value. */
    struct HoldOnAnnouncement : juce::AudioProcessorListener
    {
        void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
        {
            if (index == parameterIndex && std::this_thread::get_id() == holder.load() && ! held.exchange (true))
                whileHeld();
        }
        void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

        int parameterIndex = -1;                   // set before any other thread starts
        std::atomic<std::thread::id> holder {};
        std::function<void()> whileHeld;
        std::atomic<bool> held { false };
    };

    /** Runs the message loop until a handed-over state has been applied and the fade-in started
        (and the loading indicator dropped). */
    inline void waitForState (QvtesselAudioProcessor& p)
    {
        if (! pumpUntil ([&p] { return ! p.isStatePending() && (int) p.getStateLoadingValue().getValue() == 0; }))
            ADD_FAILURE() << "the pending state was not applied";
    }

    /** Runs the message loop until the preset-modified mark of any change made so far has had its
        turn: the tick that turns changes into the mark is called now, then its 500 ms are waited for. */
    inline bool pumpUntilPresetMarkDue (QvtesselAudioProcessor& p)
    {
        p.markPresetAfterChanges();
        return pumpUntilTimersDue (500);
    }

    inline void restore (QvtesselAudioProcessor& p, const juce::MemoryBlock& block)
    {
        p.setStateInformation (block.getData(), (int) block.getSize());
        waitForState (p);
    }

    /** Sets parameter index to a normalised value as the host does. */
    inline void setNormalised (QvtesselAudioProcessor& p, int index, float normalised)
    {
        p.getValueTreeState().getParameter (p.getParameterIds()[index])->setValueNotifyingHost (normalised);
    }

    /** The state of a processor whose parameters are all moved off their defaults (from seed), but the
        bypass, which is off (a host's door sets it ahead of its state, so it is the same in each), with a
        preset name and effect order of its own, a moved shape point, a table and one randomiser option on. */
    inline juce::MemoryBlock scatteredState (float seed, const juce::String& name, const juce::String& order)
    {
        QvtesselAudioProcessor donor;
        for (int i = 0; i < ParamIndex::count; ++i)
            setNormalised (donor, i, std::fmod (seed + 0.137f * (float) i, 1.0f));
        setNormalised (donor, donor.getParameterIds().indexOf ("master_byp"), 0.0f);
        donor.setPresetName (name);
        donor.getUiState().setProperty ("procorder", order, nullptr);
        donor.getUiState().setProperty ("rndopt_mod", 1, nullptr);
        donor.getWaveShaperShape().getChild (0).setProperty ("xfactor", seed, nullptr);
        PteParams::Table table;
        table.fill (seed);
        donor.getPteParams (1).setTable (table);
        return stateOf (donor);
    }

    /** Every parameter of b matches a within a step of float rounding. */
    inline void expectSameParameters (QvtesselAudioProcessor& a, QvtesselAudioProcessor& b)
    {
        ASSERT_EQ (a.getParameterIds(), b.getParameterIds());
        for (int i = 0; i < a.getParameterIds().size(); ++i)
        {
            const float va = a.getParameterByIndex (i), vb = b.getParameterByIndex (i);
            EXPECT_NEAR (vb, va, 1.0e-5f * juce::jmax (1.0f, std::abs (va))) << a.getParameterIds()[i];
        }
    }
}
