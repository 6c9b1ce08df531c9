// Saves the state of the built VST3 in the test host and restores it into a second instance.
#include "PluginHost.h"
#include <gtest/gtest.h>
#include <cmath>

namespace
{
    std::unique_ptr<juce::AudioPluginInstance> load()
    {
        juce::String error;
        auto plugin = qvhost::loadVst3 (juce::File (QV_VST3_BUNDLE), 48000.0, 256, error);
        EXPECT_NE (plugin, nullptr) << error;
        return plugin;
    }

    /** The plug-in's own state block inside what the host saved: the component state, found by
        the block's magic number. */
    juce::String embeddedStateText (const juce::MemoryBlock& saved)
    {
        auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
        if (xml == nullptr)
            return {};
        juce::MemoryBlock component;
        if (auto* e = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (e->getAllSubText());
        const auto* bytes = static_cast<const unsigned char*> (component.getData());
        for (size_t i = 0; i + 8 < component.getSize(); ++i)
            if (bytes[i] == 0x56 && bytes[i + 1] == 0x43 && bytes[i + 2] == 0x32 && bytes[i + 3] == 0x21)
            {
                const auto length = juce::ByteOrder::littleEndianInt (bytes + i + 4);
                if (length <= component.getSize() - i - 8)
                    return juce::String::fromUTF8 ((const char*) bytes + i + 8, (int) length);
            }
        return {};
    }
}

TEST (Vst3State, RoundTripsThroughTheHost)
{
    auto source = load();
    auto target = load();
    ASSERT_NE (source, nullptr);
    ASSERT_NE (target, nullptr);

    const auto& params = source->getParameters();
    int scattered = 0;
    for (auto* p : params)
        if (dynamic_cast<juce::HostedAudioProcessorParameter*> (p) != nullptr && p->isAutomatable())
            p->setValueNotifyingHost (std::fmod (0.41f + 0.137f * (float) scattered++, 1.0f));
    qvhost::pumpMessages (50);

    juce::MemoryBlock saved;
    source->getStateInformation (saved);
    const auto text = embeddedStateText (saved);
    ASSERT_TRUE (text.startsWith ("<QVTESSELFREE ")) << text.substring (0, 80);
    target->setStateInformation (saved.getData(), (int) saved.getSize());

    auto matches = [&]
    {
        for (int i = 0; i < params.size(); ++i)
            if (std::abs (target->getParameters()[i]->getValue() - params[i]->getValue()) > 1.0e-4f)
                return false;
        return true;
    };
    for (int waited = 0; waited < 3000 && ! matches(); waited += 20)
        qvhost::pumpMessages (20);

    for (int i = 0; i < params.size(); ++i)
        EXPECT_NEAR (target->getParameters()[i]->getValue(), params[i]->getValue(), 1.0e-4f) << params[i]->getName (64);

    // The restored instance saves the same element again.
    juce::MemoryBlock restored;
    target->getStateInformation (restored);
    auto a = juce::XmlDocument::parse (text), b = juce::XmlDocument::parse (embeddedStateText (restored));
    ASSERT_NE (a, nullptr);
    ASSERT_NE (b, nullptr);
    ASSERT_EQ (a->getNumAttributes(), b->getNumAttributes());
    for (int i = 0; i < a->getNumAttributes(); ++i)
    {
        EXPECT_EQ (a->getAttributeName (i), b->getAttributeName (i));
        const auto va = a->getAttributeValue (i), vb = b->getAttributeValue (i);
        if (va == vb)
            continue;
        // Only numbers may differ, and only in their last digits.
        EXPECT_TRUE (va.containsOnly ("0123456789.-+e")) << a->getAttributeName (i) << ": " << va << " / " << vb;
        EXPECT_NEAR (va.getDoubleValue(), vb.getDoubleValue(), 1.0e-4 * juce::jmax (1.0, std::abs (va.getDoubleValue()))) << a->getAttributeName (i);
    }
}
