// The panels' layouts at the sizes the editor gives them, and their edge sizes.
#include "tests/ui/editor/EditorTestSupport.h"

using R = juce::Rectangle<int>;

struct MainPanel : qvtest::EditorFixture {};

TEST_F (MainPanel, AreasAtThreeWindowSizes)
{
    open();
    auto& panel = mainPanel();
    using A = QvTessel_MainPanel;

    // The map may name only some areas: just the listed ones are compared, and the last size lists
    // three.
    struct Case { int w, h; std::map<A::Area, R> areas; };
    // The areas tile the panel. At 948 x 390 the columns add up to 549 + 87 + 199 + 113 = 948 and
    // the rows to 25 + 275 + 64 + 26 = 390; at 378 the columns give 219 + 34 + 80 + 45 = 378. The
    // order area overlaps the top 21 pixels of the master area.
    const Case cases[] = {
        { 948, 390, { { A::menuArea, { 0, 0, 948, 25 } }, { A::delayArea, { 0, 25, 549, 275 } },
                      { A::ampPanArea, { 549, 25, 87, 275 } }, { A::eqArea, { 636, 25, 199, 275 } },
                      { A::duckerArea, { 835, 25, 113, 275 } }, { A::masterArea, { 0, 300, 948, 64 } },
                      { A::bottomArea, { 0, 364, 948, 26 } }, { A::orderArea, { 549, 300, 399, 21 } } } },
        { 378, 156, { { A::menuArea, { 0, 0, 378, 10 } }, { A::delayArea, { 0, 10, 219, 110 } },
                      { A::ampPanArea, { 219, 10, 34, 110 } }, { A::eqArea, { 253, 10, 80, 110 } },
                      { A::duckerArea, { 333, 10, 45, 110 } }, { A::masterArea, { 0, 120, 378, 26 } },
                      { A::bottomArea, { 0, 146, 378, 10 } } } },
        { 1898, 780, { { A::menuArea, { 0, 0, 1898, 50 } }, { A::delayArea, { 0, 50, 1100, 550 } },
                       { A::bottomArea, { 0, 728, 1898, 52 } } } },
    };
    for (const auto& c : cases)
    {
        // The editor is two pixels wider than the panel, which leaves one pixel on each side: 950
        // gives a panel at x 1 that is 948 wide.
        editor->setSize (c.w + 2, c.h);
        // An assertion, because the areas below mean nothing if the panel itself has the wrong
        // size.
        ASSERT_EQ (panel.getBounds(), R (1, 0, c.w, c.h));
        for (auto [area, expected] : c.areas)
            EXPECT_EQ (panel.getArea (area), expected) << c.w << " x " << c.h << ", area " << (int) area;
        // Rounding the columns must not leave a gap at the right edge. This also covers the 1898
        // case, whose map does not list the ducker.
        EXPECT_EQ (panel.getArea (A::duckerArea).getRight(), c.w);

        // Each child sits on its area; the order section has bounds but no parent.
        EXPECT_EQ (panel.getMenuPanel().getBounds(), panel.getArea (A::menuArea));
        EXPECT_EQ (panel.getDelaySection().getBounds(), panel.getArea (A::delayArea));
        EXPECT_EQ (panel.getMasterSection().getBounds(), panel.getArea (A::masterArea));
        EXPECT_EQ (panel.getBottomPanel().getBounds(), panel.getArea (A::bottomArea));
        EXPECT_EQ (panel.getAmpPanPanel().getBounds(), panel.getArea (A::ampPanArea));
        EXPECT_EQ (panel.getEqPanel().getBounds(), panel.getArea (A::eqArea));
        EXPECT_EQ (panel.getDuckerPanel().getBounds(), panel.getArea (A::duckerArea));
        EXPECT_EQ (panel.getOrderSection().getBounds(), panel.getArea (A::orderArea));
        // Having no parent keeps it out of painting and hit testing, which the click check at the
        // end relies on.
        EXPECT_EQ (panel.getOrderSection().getParentComponent(), nullptr);
    }
    // This uses the size the loop set last. The width is not twice the 113 of the default size,
    // which would be 226.
    EXPECT_EQ (panel.getDuckerPanel().getWidth(), 225); // at 1898 wide

    // Back to front: menu, delay, master, bottom, amp/pan, equaliser, ducker.
    const std::vector<juce::Component*> expectedOrder { &panel.getMenuPanel(), &panel.getDelaySection(), &panel.getMasterSection(),
                                                        &panel.getBottomPanel(), &panel.getAmpPanPanel(),
                                                        &panel.getEqPanel(), &panel.getDuckerPanel() };
    // JUCE lists children from back to front, so comparing the whole list checks the order and
    // also fails on an extra or missing child.
    EXPECT_EQ (std::vector<juce::Component*> (panel.getChildren().begin(), panel.getChildren().end()), expectedOrder);

    // A click where the order section lies reaches the master section below it.
    editor->setSize (950, 390);
    // The order area is 549, 300, 399 x 21, so the point is 748, 310, inside the master area's
    // rows 300 to 363. getComponentAt returns the deepest component there, so a child of the
    // master section counts as well.
    auto* hit = panel.getComponentAt (panel.getArea (A::orderArea).getCentre());
    ASSERT_NE (hit, nullptr);
    EXPECT_TRUE (hit == &panel.getMasterSection() || panel.getMasterSection().isParentOf (hit));
}

TEST (BottomPanel, IconAndHelpLineAreas)
{
    // The panel needs no editor or processor: setting its size is enough to lay it out.
    QvTessel_BottomPanel panel;
    panel.setSize (948, 26);
    // A margin of 4 above and below leaves 26 - 2 * 4 = 18 for the square icon. The help line has
    // the same height and starts 12 pixels after the icon ends at 22.
    EXPECT_EQ (panel.getIconArea(), R (4, 4, 18, 18));
    EXPECT_EQ (panel.getHelpArea(), R (34, 4, 644, 18));
    EXPECT_EQ (panel.getInfoIcon().getBounds(), panel.getIconArea());
    EXPECT_EQ (panel.getHelpLine().getBounds(), panel.getHelpArea());
    EXPECT_EQ (panel.getHelpLine().getName(), "tooltip");
    EXPECT_TRUE (panel.getHelpLine().getText().isEmpty());
}

TEST (AmpPanPanel, KnobAndTitleAreas)
{
    QvTessel_AmpPanPanel panel;
    panel.setSize (87, 275);
    EXPECT_EQ (panel.getTitleArea(), R (10, 7, 67, 28));
    ASSERT_EQ (panel.getKnobAreas().getNumRectangles(), 2);
    EXPECT_EQ (panel.getKnobAreas().getRectangle (0), R (10, 54, 67, 97));
    EXPECT_EQ (panel.getKnobAreas().getRectangle (1), R (10, 160, 67, 97));
    // The first knob ends at 54 + 97 = 151 and the second starts at 160, which leaves 9.
    EXPECT_EQ (panel.getPanKnob().getY() - panel.getVolumeKnob().getBottom(), 9);
    EXPECT_EQ (panel.getVolumeKnob().getFxKnob().getTooltip(), "Vol: Sets the amp level");
    EXPECT_EQ (panel.getTitle().getText(), "AMP");

    // The same panel shrinks from its full size, so the knobs must also lose the bounds they had:
    // an early return that skipped them would leave the old ones in place.
    for (int h : { 2, 1, 0 })
    {
        panel.setSize (87, h);
        EXPECT_TRUE (panel.getTitleArea().isEmpty()) << h;
        EXPECT_EQ (panel.getKnobAreas().getNumRectangles(), 0) << h;
        EXPECT_TRUE (panel.getVolumeKnob().getBounds().isEmpty()) << h;
        EXPECT_TRUE (panel.getPanKnob().getBounds().isEmpty()) << h;
    }
}

TEST (MasterSection, LayoutAtTheDefaultSizeAndAtZero)
{
    // The panel is given pointers to the processor's meters, so the processor is declared first
    // and destroyed last.
    QvtesselAudioProcessor processor;
    QvTessel_InOutRndPanel panel (&processor.getOutputMeter (0), &processor.getOutputMeter (1), {}, true, true, false);
    // These three states come from the constructor's flags: the lock and option 0 are on, and
    // option 1 is off.
    EXPECT_TRUE (panel.getLockButton().getToggleState());
    EXPECT_TRUE (panel.getRndPanel().getOptionButton (0).getToggleState());
    EXPECT_FALSE (panel.getRndPanel().getOptionButton (1).getToggleState());

    panel.setSize (948, 64);
    EXPECT_EQ (panel.getRndArea(), R (0, 0, 284, 64));
    ASSERT_EQ (panel.getKnobAreas().getNumRectangles(), 3);
    EXPECT_EQ (panel.getKnobAreas().getRectangle (0), R (363, 6, 83, 54));
    EXPECT_EQ (panel.getKnobAreas().getRectangle (2), R (553, 6, 83, 54));
    ASSERT_EQ (panel.getSwitchAreas().getNumRectangles(), 2);
    EXPECT_EQ (panel.getSwitchAreas().getRectangle (0), R (667, 9, 76, 22));
    EXPECT_EQ (panel.getSwitchAreas().getRectangle (1), R (667, 34, 76, 22));
    EXPECT_EQ (panel.getLampArea(), R (292, 6, 16, 16));
    // The lock overlaps the last knob's area on purpose of the layout's numbers: that area runs to
    // 553 + 83 = 636, while the lock starts at 622.
    EXPECT_EQ (panel.getLockArea(), R (622, 22, 18, 19));
    EXPECT_EQ (panel.getLevelLamp().getBounds(), panel.getLampArea());
    EXPECT_EQ (panel.getLockButton().getBounds(), panel.getLockArea());

    // The meter unit lies turned a quarter turn over the meter area.
    const auto meter = panel.getMeterArea();
    auto& unit = panel.getMeterUnit();
    // Width and height are swapped, because the unit is laid out lying flat and its transform
    // turns it upright or sideways afterwards.
    EXPECT_EQ (unit.getWidth(), meter.getHeight());
    EXPECT_EQ (unit.getHeight(), meter.getWidth());
    // getBounds leaves out the component's transform, so it is applied here to get the area the
    // unit really covers.
    const auto covered = unit.getBounds().toFloat().transformedBy (unit.getTransform());
    // A pixel of tolerance allows for the integer division: half of a width of 171 comes out as 85
    // and not 85.5. The sizes below get only 0.01, as a quarter turn just swaps the sides.
    EXPECT_NEAR (covered.getCentreX(), meter.getX() + meter.getWidth() / 2, 1.0f);
    EXPECT_NEAR (covered.getCentreY(), meter.getY() + meter.getHeight() / 2, 1.0f);
    EXPECT_NEAR (covered.getWidth(), meter.getWidth(), 0.01f);
    EXPECT_NEAR (covered.getHeight(), meter.getHeight(), 0.01f);

    // Shrinking a panel that already had a layout checks that the old areas are cleared, not only
    // that new ones are empty.
    panel.setSize (0, 0);
    EXPECT_TRUE (panel.getRndArea().isEmpty());
    EXPECT_TRUE (panel.getLampArea().isEmpty());
    EXPECT_TRUE (panel.getLockArea().isEmpty());
    EXPECT_TRUE (panel.getMeterArea().isEmpty());
    EXPECT_EQ (panel.getKnobAreas().getNumRectangles(), 0);
    EXPECT_EQ (panel.getSwitchAreas().getNumRectangles(), 0);
}

TEST (RndPanel, OnlyTheFirstFourUnitsAreLaidOut)
{
    QvtesselAudioProcessor processor;
    QvTessel_RndPanel panel (false, true);
    // Binding to the parameters is what decides isRangeBound and the ranges checked in the loop.
    panel.attachToParameters (processor.getValueTreeState());
    panel.setSize (284, 64);

    for (int u = 0; u < QvTessel_RndPanel::numUnits; ++u)
    {
        auto& unit = panel.getUnit (u);
        EXPECT_EQ (unit.getUnitName(), QvTessel_RndPanel::unitNames[u]);
        EXPECT_EQ (unit.getDiceButton().getName(), QvTessel_RndPanel::unitNames[u]);
        // Units from index 4 on stay visible children and are kept off the screen only by their
        // empty bounds, so visibility tells nothing about which ones are in use.
        EXPECT_EQ (unit.getBounds().isEmpty(), u >= 4) << u;
        EXPECT_TRUE (unit.isVisible());
        // The nine range IDs without a parameter leave their boxes unbound at 0..1.
        EXPECT_EQ (unit.isRangeBound(), u < 4) << u;
        if (u >= 4)
        {
            EXPECT_EQ (unit.getRangeBox().getMinimum(), 0.0);
            EXPECT_EQ (unit.getRangeBox().getMaximum(), 1.0);
            EXPECT_EQ (unit.getRangeBox().getInterval(), 0.0);
        }
    }
    // EXPECT_STREQ compares the characters; EXPECT_EQ would compare the two pointers.
    EXPECT_STREQ (QvTessel_RndPanel::rangeIds[12], "rnd_range_dck");
    EXPECT_TRUE (panel.getOptionButton (0).getBounds().isEmpty());
    EXPECT_TRUE (panel.getOptionButton (1).getBounds().isEmpty());

    // Four units side by side without gaps, centred right of the label.
    EXPECT_EQ (panel.getLabelArea(), R (2, 5, 51, 21));
    EXPECT_EQ (panel.getUnit (0).getBounds(), R (60, 5, 54, 58));
    EXPECT_EQ (panel.getUnit (1).getX(), panel.getUnit (0).getRight());
    // The units end at 60 + 216 = 276. The label ends at 2 + 51 = 53, so 7 pixels stay free on the
    // left and 284 - 276 = 8 on the right.
    EXPECT_EQ (panel.getUnit (3).getRight(), 60 + 4 * 54);

    // Too narrow for any unit: they get zero width.
    panel.setSize (1, 64);
    // Only the first four are checked, since the others were already empty at the full size.
    for (int u = 0; u < 4; ++u)
        EXPECT_EQ (panel.getUnit (u).getWidth(), 0) << u;
}

TEST (EqPanel, BandLabelsRoundHalvesToEven)
{
    // 10.5 becoming 10 tells this apart from rounding halves up, which would give 11. The next row
    // goes both ways: 11.5 rises to 12, while 2.5 falls to 2 and 20.5 to 20.
    EXPECT_EQ (Qv3BandEQ_Panel::roundedToEven ({ 10.5f, 3.0f, 20.0f, 8.0f }), R (10, 3, 20, 8));
    EXPECT_EQ (Qv3BandEQ_Panel::roundedToEven ({ 11.5f, 2.5f, 20.5f, 7.5f }), R (12, 2, 20, 8));
    EXPECT_EQ (Qv3BandEQ_Panel::roundedToEven ({ 11.4f, 2.6f, 19.6f, 7.0f }), R (11, 3, 20, 7));

    Qv3BandEQ_Panel panel;
    panel.setSize (199, 275);
    for (int b = 0; b < 3; ++b)
    {
        // The label area has fractions, so the component is compared with the rounded area, while
        // the knob areas below are used as they are.
        EXPECT_EQ (panel.getBandLabel (b).getBounds(), Qv3BandEQ_Panel::roundedToEven (panel.getBandLabelArea (b))) << b;
        EXPECT_EQ (panel.getGainKnob (b).getBounds(), panel.getGainArea (b)) << b;
        EXPECT_EQ (panel.getFreqKnob (b).getBounds(), panel.getFreqArea (b)) << b;
        EXPECT_LT (panel.getGainArea (b).getY(), panel.getFreqArea (b).getY()) << b;
    }
    EXPECT_EQ (panel.getBackgrounds().getNumRectangles(), 3);
    EXPECT_NE (panel.getCachedComponentImage(), nullptr); // buffered to an image
}

TEST (DuckerPanel, ZigZagKnobsAndTitleButtonsAtTheDefaultSize)
{
    // The outer knobs start 8 pixels from the left, and the middle one ends at 40 + 65 = 105, 8
    // pixels from the right. Vertically each follows the last after 5 pixels: 36 + 73 = 109, then
    // 114. The side-chain button fits into the free corner beside the first knob and above the
    // second.
    QvDucker_Panel panel;
    panel.setSize (113, 275);
    EXPECT_EQ (panel.getTitleArea(), R (31, 5, 74, 25));
    EXPECT_EQ (panel.getPowerArea(), R (8, 7, 21, 21));
    EXPECT_EQ (panel.getSideChainArea(), R (83, 36, 25, 25));
    ASSERT_EQ (panel.getKnobAreas().getNumRectangles(), 3);
    EXPECT_EQ (panel.getKnobAreas().getRectangle (0), R (8, 36, 65, 73));
    EXPECT_EQ (panel.getKnobAreas().getRectangle (1), R (40, 114, 65, 73));
    EXPECT_EQ (panel.getKnobAreas().getRectangle (2), R (8, 192, 65, 73));
    EXPECT_EQ (panel.getKnob (1).getBounds(), panel.getKnobAreas().getRectangle (1));
    EXPECT_EQ (panel.getSideChainButton().getBounds(), panel.getSideChainArea());
}

TEST (EqPanel, ColumnsAtTheDefaultSize)
{
    Qv3BandEQ_Panel panel;
    panel.setSize (199, 275);
    EXPECT_EQ (panel.getTitleArea(), R (64, 8, 71, 32));
    EXPECT_EQ (panel.getPowerArea(), R (29, 10, 28, 28));
    EXPECT_EQ (panel.getLabelRow(), R (1, 46, 197, 29));
    EXPECT_EQ (panel.getGainArea (0), R (9, 95, 57, 62));
    EXPECT_EQ (panel.getFreqArea (0), R (9, 176, 57, 62));
    // Columns repeat every 57 + 5 = 62 pixels, so the third starts at 133 and ends at 190, which
    // leaves the same 9 pixels as on the left.
    EXPECT_EQ (panel.getGainArea (2).getX(), 9 + 2 * (57 + 5));
    // Label areas at x 17.5, 79.5 and 141.5: halves go to the even neighbour.
    EXPECT_EQ (panel.getBandLabel (0).getBounds(), R (18, 46, 39, 29));
    EXPECT_EQ (panel.getBandLabel (1).getBounds(), R (80, 46, 39, 29));
    EXPECT_EQ (panel.getBandLabel (2).getBounds(), R (142, 46, 39, 29));
    // One background lies behind both knobs of a band: it spans y 85 to 253, around the gain area
    // at 95 to 157 and the frequency area at 176 to 238.
    EXPECT_EQ (panel.getBackgrounds().getRectangle (0), R (9, 85, 57, 168));
}
