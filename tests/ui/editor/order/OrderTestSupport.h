#pragma once

#include "tools/lookshot/cases/OrderSectionRig.h"
#include "tests/support/MessagePump.h"
#include <gtest/gtest.h>

namespace qvtest
{
    /** A section that records every order the toolbar hands it, then handles it as usual. */
    struct RecordingOrderSection : QvTessel_SecOrderPanel
    {
        using QvTessel_SecOrderPanel::QvTessel_SecOrderPanel;

        void applyOrderString (juce::String text) override
        {
            received.add (text);
            QvTessel_SecOrderPanel::applyOrderString (text);
        }

        juce::StringArray received;
    };

    using OrderRig = lookshot::OrderSectionRig<RecordingOrderSection>;

    /** Counts the changes of "procorder" that a tree reports. */
    struct OrderChangeCounter : juce::ValueTree::Listener
    {
        explicit OrderChangeCounter (juce::ValueTree& t) : tree (t) { tree.addListener (this); }
        ~OrderChangeCounter() override { tree.removeListener (this); }

        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override
        {
            if (property == StateIds::procOrder)
                ++changes;
        }

        juce::ValueTree tree;
        int changes = 0;
    };

    /** The tiles' labels, left to right, as one blank-separated line (for readable failures). */
    inline juce::String tilesOf (const FxOrderToolBar& toolBar)
    {
        return toolBar.getTileLabels().joinIntoString (" ");
    }

    /** The record's pending order as blank-separated indices. */
    inline juce::String recordOf (const ProcessOrderState& order)
    {
        juce::StringArray s;
        for (auto i : order.getPendingOrder())
            s.add (juce::String (i));
        return s.joinIntoString (" ");
    }

    /** Undoable transactions the manager holds. */
    inline int transactionsIn (const juce::UndoManager& undo)
    {
        return undo.getUndoDescriptions().size();
    }
}
