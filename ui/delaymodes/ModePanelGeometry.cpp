/*
 * Turns a panel's width and height into the rectangles of its feedback part and the line that
 * marks it off from the delay-time part. The split comes first, since the other functions take it
 * or a result built on it. The feedback knobs are placed downwards from the first caption, and the
 * frames are then derived from the finished knobs.
 */
#include "ModePanelGeometry.h"

namespace ModePanelGeometry
{
    Split split (int w)
    {
        // The left part is the remainder, so the two widths add up to w despite the truncation:
        // 401 gives 172 on the right and 229 on the left.
        const int r = juce::jmin (w, truncMul (w, 0.43f));
        return { w - r, r };
    }

    void addSeparator (juce::Path& path, Split s, int h)
    {
        path.addLineSegment ({ (float) s.leftWidth, (float) truncMul (h, 0.05f),
                               (float) s.leftWidth, (float) truncMul (h, 0.95f) }, 1.0f);
    }

    juce::Rectangle<int> delayCaption (Split s, int h, int inset)
    {
        return { inset, truncMul (h, 0.04f), s.leftWidth - 2 * inset, truncMul (h, 0.073f) };
    }

    FeedbackSide feedbackSide (Split s, int h, juce::Rectangle<int> l0, int H1, float knobGap)
    {
        const int W = s.leftWidth, R = s.rightWidth;
        FeedbackSide f;
        const int m = truncMul (R, 0.275f);
        f.caption = { W + m, l0.getY(), juce::jmax (0, R - 2 * m), l0.getHeight() };

        const int hR = h - juce::jmin (h, truncMul (h, 0.15f));
        const int kR = truncMul (R, 0.28f), gR = truncMul (R, knobGap);
        const int kH = truncMul (hR, 0.46f), d = truncMul (hR, 0.035f);
        // Half of what two knobs and their gap leave over goes before FB, which centres the pair:
        // R = 172 gives knobs 48 wide, a gap of 24 and 26 on either side.
        f.fb = { W + truncMul (R - 2 * kR - gR, 0.5f), l0.getBottom() + truncMul (H1, 0.07f), kR, kH };
        f.xfb = { f.fb.getRight() + gR, f.fb.getY(), kR, kH };
        f.hp = { f.fb.getX(), f.fb.getBottom() + d, kR, kH };
        f.lp = { f.xfb.getX(), f.xfb.getBottom() + d, kR, kH };

        f.clearButton = { f.caption.getRight() + 2, f.caption.getY(), truncMul (f.caption.getHeight(), 1.1f), f.caption.getHeight() };

        // The polarity toggle sits low in the gap between FB and XFB.
        auto inv = juce::Rectangle<int> (f.fb.getRight(), f.fb.getY(), f.xfb.getX() - f.fb.getRight(), f.fb.getHeight());
        // The second cut is a share of what the first one left: a gap 100 high loses 72 at the
        // top, then 7 of the remaining 28 at the bottom, leaving 21.
        inv.removeFromTop (truncMul (inv.getHeight(), 0.72f));
        inv.removeFromBottom (truncMul (inv.getHeight(), 0.25f));
        f.inv = inv.reduced (truncMul (inv.getWidth(), 0.1f), 0);
        return f;
    }

    std::array<juce::Rectangle<int>, 2> frames (const FeedbackSide& f, int margin)
    {
        const int x = f.fb.getX() - margin;
        const juce::Rectangle<int> first (x, f.fb.getY(), f.xfb.getRight() + margin - x, f.fb.getHeight());
        return { first, first.withY (f.hp.getY()) };
    }
}
