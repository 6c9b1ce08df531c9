#pragma once

#include "ui/editor/order/QvTessel_SecOrderPanel.h"
#include "plugin/params/QvValueTreeHandler.h"
#include "engine/params/ProcessOrderState.h"

namespace lookshot
{
    /** An effect-order section at the main panel's default size (399 x 21) on an order record, a "uistate"
        tree and an undo manager of its own; "procorder" starts at the given text, and the record with it.
        Tests give it a section type that records the calls it receives. Message thread only. */
    template <typename Section = QvTessel_SecOrderPanel>
    struct OrderSectionRig : juce::Component
    {
        static constexpr int width = 399, height = 21;

        explicit OrderSectionRig (const juce::String& startOrder = ProcessOrderState::defaultText)
        {
            uiState.setProperty (StateIds::procOrder, startOrder, nullptr);
            order.setFromToolbarText (startOrder);
            section = std::make_unique<Section> (&order, &uiState, &undoManager);
            addAndMakeVisible (*section);
            setOpaque (true);
            setSize (width, height);
        }

        void resized() override { section->setBounds (getLocalBounds()); }

        /** Changes "procorder" the way a state load or an undo does: on the tree, with the undo manager. */
        void setStoredOrder (const juce::String& text)
        {
            undoManager.beginNewTransaction();
            uiState.setProperty (StateIds::procOrder, text, &undoManager);
        }

        juce::String storedOrder() const { return uiState.getProperty (StateIds::procOrder).toString(); }
        FxOrderToolBar& toolBar() { return section->getOrderToolBar(); }

        ProcessOrderState order;
        juce::ValueTree uiState { StateIds::uiState };
        juce::UndoManager undoManager;
        std::unique_ptr<Section> section;   // last: it stops listening to the tree before the tree goes
    };
}
