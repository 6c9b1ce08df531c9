// The host's wait for the plug-in's timers: it ends only once the timers that the instance it is asked
// about started have fired, and leaves that instance as it was (no value moved, no preset mark).
#include "PluginHost.h"
#include "plugin/params/ParamDefTable.h"
#include <gtest/gtest.h>

namespace
{
    /** The attributes of the plug-in's state element that differ between two state texts. */
    juce::StringArray changedAttributes (const juce::String& before, const juce::String& after)
    {
        const auto a = juce::parseXML (before), b = juce::parseXML (after);
        if (a == nullptr || b == nullptr)
            return { "whole state" };
        juce::StringArray changed;
        for (int i = 0; i < a->getNumAttributes(); ++i)
            if (b->getStringAttribute (a->getAttributeName (i)) != a->getAttributeValue (i))
                changed.add (a->getAttributeName (i) + "=" + b->getStringAttribute (a->getAttributeName (i)));
        return changed;
    }

    bool presetMarked (juce::AudioPluginInstance& plugin)
    {
        const auto state = juce::parseXML (qvhost::stateText (plugin));
        return state != nullptr && state->getStringAttribute ("presetName").endsWithChar ('*');
    }
}

TEST (PluginTimersDue, TheWaitEndsAfterTheInstancesOwnTimersAndLeavesItAsItWas)
{
    for (const auto* path : { QV_VST3_BUNDLE, QV_VST2_PLUGIN })
    {
        SCOPED_TRACE (path);
        juce::String error;
        auto plugin = qvhost::loadPlugin (juce::File (path), 44100.0, 512, error);
        ASSERT_NE (plugin, nullptr) << error;

        const auto untouched = qvhost::stateText (*plugin);
        ASSERT_TRUE (untouched.isNotEmpty());
        ASSERT_TRUE (qvhost::pumpUntilPluginTimersDue (*plugin));
        const auto after = qvhost::stateText (*plugin);
        EXPECT_TRUE (after == untouched) << changedAttributes (untouched, after).joinIntoString (", ");

        // A change made before the wait marks the preset 500 ms later, on the message thread, which
        // runs nothing between here and the wait: the mark is there when the wait returns.
        auto* pan = plugin->getParameters()[ParamIndex::ampPan];
        ASSERT_NE (pan, nullptr);
        pan->setValueNotifyingHost (0.8f);
        ASSERT_FALSE (presetMarked (*plugin));
        ASSERT_TRUE (qvhost::pumpUntilPluginTimersDue (*plugin));
        EXPECT_TRUE (presetMarked (*plugin));
    }
}
