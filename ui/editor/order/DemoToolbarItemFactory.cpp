/*
 * Turns item ids into the tiles of the order strip. The label table drives it: its length sets the
 * default ids, and createItem looks a label up before a button is built, coloured and handed to
 * the caller, who owns it. The order text stores these ids, so moving a label in the table changes
 * what existing texts mean.
 */
#include "FxOrderToolBar.h"
#include "ui/controls/icons/QvIcons.h"

namespace
{
    const char* const labels[] = { "DELAY", "AMP", "WS", "EQ", "FX1", "FX2" };
    constexpr int numLabels = (int) std::size (labels);
}

using Factory = FxOrderToolBar::DemoToolbarItemFactory;

Factory::CustomToolbarButton::CustomToolbarButton (int itemId, const juce::String& label,
                                                   std::unique_ptr<juce::Drawable> normalImage)
    : juce::ToolbarButton (itemId, label, std::move (normalImage), nullptr)
{
    setLookAndFeel (&look.get());
}

Factory::CustomToolbarButton::~CustomToolbarButton()
{
    // Detached here because the look is a member and is released before the base class destructor
    // runs.
    setLookAndFeel (nullptr);
}

bool Factory::CustomToolbarButton::getToolbarItemSizes (int, bool isVertical, int& preferred, int& minimum, int& maximum)
{
    if (isVertical)
        return false;

    preferred = 100;
    minimum = 20;
    maximum = 500;
    return true;
}

juce::String Factory::labelFor (int id)
{
    // Ids count from 1: id 6 reads labels[5], "FX2"; id 0 becomes -1 and yields an empty text.
    return juce::isPositiveAndBelow (id - 1, numLabels) ? labels[id - 1] : "";
}

void Factory::getAllToolbarItemIds (juce::Array<int>& ids)
{
    getDefaultItemSet (ids);
    ids.add (separatorBarId);
}

void Factory::getDefaultItemSet (juce::Array<int>& ids)
{
    for (int id = 1; id <= numLabels; ++id)
        ids.add (id);
}

juce::ToolbarItemComponent* Factory::createItem (int itemId)
{
    const auto label = labelFor (itemId);
    // Null makes the toolbar skip an id that has no label.
    return label.isEmpty() ? nullptr : createItemButton (itemId, label);
}

juce::ToolbarItemComponent* Factory::createItemButton (int itemId, const juce::String& label)
{
    auto* button = new CustomToolbarButton (itemId, label, createHammer());
    button->setColour (juce::Toolbar::backgroundColourId, (*palette)[11]);
    button->setColour (juce::Toolbar::labelTextColourId, (*palette)[3]);
    button->setTooltip (tooltip);
    return button;
}

std::unique_ptr<juce::Drawable> Factory::createHammer()
{
    auto hammer = std::make_unique<juce::DrawablePath>();
    hammer->setPath (QvIcons::load ("hammer"));
    hammer->setFill (juce::Colours::black);
    return hammer;
}
