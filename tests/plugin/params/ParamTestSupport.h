#pragma once

#include "support/ProcessorFixture.h"
#include "support/MessagePump.h"

namespace qvtest
{
    /** The processor with the state-loading flag reachable, as a state application sets it. */
    struct ParamProcessor : QvtesselAudioProcessor
    {
        void setStateLoading (bool loading) { stateLoading = loading; }
    };

    /** A value of parameter index that differs from its default and lies on its step. */
    inline float nonDefaultValue (const ParamDefTable& table, int index)
    {
        const auto range = table.getRange (index);
        return table.getDefault (index) == range.end ? range.start : range.end;
    }

    /** Writes the parameter values that are still pending into the state tree (and the undo manager). */
    inline void flushToTree (QvValueTreeHandler& store)
    {
        store.getValueTreeState().copyState();
    }
}
