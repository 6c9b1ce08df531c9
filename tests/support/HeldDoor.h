#pragma once

#include "plugin/PluginProcessor.h"
#include "MessagePump.h"
#include <atomic>
#include <thread>

namespace qvtest
{
    /** Holds a door inside its stores: the door's listener call for one parameter waits there, on the
        door's thread, until it is let go. */
    struct HeldDoor : juce::AudioProcessorValueTreeState::Listener
    {
        HeldDoor (QvtesselAudioProcessor& processor, const juce::String& parameterId) : p (processor), id (parameterId)
        {
            p.getValueTreeState().addParameterListener (id, this);
        }

        ~HeldDoor() override
        {
            letGo();
            if (door.joinable())
                door.join();
            p.getValueTreeState().removeParameterListener (id, this);
        }

        /** Hands state over on a thread of its own; returns once the door is held in its stores. */
        bool enter (std::unique_ptr<juce::XmlElement> state)
        {
            door = std::thread ([this, s = std::move (state)] () mutable
            {
                doorThread.store (std::this_thread::get_id());
                p.setPendingState (std::move (s));
            });
            return waitUntil ([this] { return held.load(); });
        }

        void letGo() { released.store (true); }

        void parameterChanged (const juce::String&, float) override
        {
            if (std::this_thread::get_id() != doorThread.load())
                return;
            held.store (true);
            while (! released.load())
                std::this_thread::yield();
        }

        QvtesselAudioProcessor& p;
        const juce::String id;
        std::thread door;
        std::atomic<std::thread::id> doorThread {};
        std::atomic<bool> held { false }, released { false };
    };
}
