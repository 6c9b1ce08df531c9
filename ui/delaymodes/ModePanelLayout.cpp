/*
 * Gathers the results of the geometry functions into one record, in an order that gives the list
 * entries their meaning: begin empties it, then the delay caption goes in ahead of the feedback
 * one.
 */
#include "ModePanelLayout.h"

ModePanelGeometry::Split ModePanelLayout::begin (int w, int h)
{
    // The lists and the path grow with every add, so without this a second layout would pile onto
    // the first. timeDisplay, clearButton and inv keep their old values until they are
    // overwritten.
    knobRects.clear();
    toggleRects.clear();
    labelRects.clear();
    frameRects.clear();
    separator.clear();

    const auto parts = ModePanelGeometry::split (w);
    ModePanelGeometry::addSeparator (separator, parts, h);
    return parts;
}

juce::Rectangle<int> ModePanelLayout::addDelayCaption (ModePanelGeometry::Split parts, int h, float insetShare)
{
    const auto caption = ModePanelGeometry::delayCaption (parts, h, ModePanelParts::truncMul (parts.leftWidth, insetShare));
    labelRects.add (caption);
    return caption;
}

void ModePanelLayout::addFeedbackSide (const ModePanelGeometry::FeedbackSide& side, int frameMargin)
{
    labelRects.add (side.caption);
    for (auto r : { side.fb, side.xfb, side.hp, side.lp })
        knobRects.add (r);
    for (auto r : ModePanelGeometry::frames (side, frameMargin))
        frameRects.add (r);
    clearButton = side.clearButton;
    inv = side.inv;
}
