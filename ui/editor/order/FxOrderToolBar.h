#pragma once

#include "QvDraggableToolbar.h"
#include "plugin/palette/GuiPalette.h"
#include "ui/controls/looks/bars/QvCLAF_ToolbarButton.h"

class QvTessel_SecOrderPanel;

/** The effect-order strip: six text-only tiles ("DELAY", "AMP", "WS", "EQ", "FX1", "FX2") in processing
    order, reordered by dragging. A mouse release anywhere on the strip starts a 1 ms one-shot whose tick
    reads the order ("TB:" and the tile ids) and hands it to the owner; rebuilding the strip from a text
    drops a report still pending. Message thread only. */
class FxOrderToolBar : public juce::Component,
                       public juce::Timer,
                       public juce::Value::Listener,
                       public juce::AsyncUpdater
{
public:
    /** Makes the tiles: ids 1..6 from the table below, each a toolbar button with its own hammer
        drawable (held; text-only tiles do not show it). */
    class DemoToolbarItemFactory : public juce::ToolbarItemFactory
    {
    public:
        /** A tile: preferred 100, 20..500 long in a horizontal toolbar; refuses a vertical one. */
        class CustomToolbarButton : public juce::ToolbarButton
        {
        public:
            CustomToolbarButton (int itemId, const juce::String& label, std::unique_ptr<juce::Drawable> normalImage);
            ~CustomToolbarButton() override;

            bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferred, int& minimum, int& maximum) override;

        private:
            SharedRef<QvCLAF_ToolbarButton> look;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarButton)
        };

        static constexpr const char* tooltip = "Process Order  :  you can change its order with drag&drop";

        /** The label of item id 1..6, empty for any other id. */
        static juce::String labelFor (int id);

        DemoToolbarItemFactory() = default;

        void getAllToolbarItemIds (juce::Array<int>& ids) override;
        void getDefaultItemSet (juce::Array<int>& ids) override;
        juce::ToolbarItemComponent* createItem (int itemId) override;
        juce::ToolbarItemComponent* createItemButton (int itemId, const juce::String& label);

        /** A new drawable of the hammer icon (two black paths). */
        static std::unique_ptr<juce::Drawable> createHammer();

    private:
        SharedRef<QvCLAF_ToolbarButton> look;
        PaletteRef palette;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DemoToolbarItemFactory)
    };

    /** order: the text to build the tiles from; "TB: " with a blank after the colon is taken as "TB:". */
    FxOrderToolBar (QvTessel_SecOrderPanel* owner, juce::String order);
    ~FxOrderToolBar() override;

    /** Rebuilds every tile from the text (one that does not start with "TB:" changes nothing) and drops
        an order report still pending from a drag. */
    void setOrderString (const juce::String& text);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;
    void valueChanged (juce::Value&) override;
    void handleAsyncUpdate() override {}

    QvDraggableToolbar& getToolbar() noexcept            { return toolbar; }
    const QvDraggableToolbar& getToolbar() const noexcept { return toolbar; }
    /** The text given at construction, then the last order read by a tick. */
    const juce::String& getOrderText() const noexcept    { return orderText; }
    /** The tiles' labels from left to right. */
    juce::StringArray getTileLabels() const;

private:
    PaletteRef palette;
    QvDraggableToolbar toolbar;
    DemoToolbarItemFactory itemFactory;
    juce::String orderText;
    QvTessel_SecOrderPanel* owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxOrderToolBar)
};
