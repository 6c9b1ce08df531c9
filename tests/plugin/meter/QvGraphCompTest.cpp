/*
 * Checks how blocks of samples reach analysePoints: pushPoints, setPoints and fillPoints store a
 * set of points and mark it pending, and useTimeSlice runs one analysis for it. The probe subclass
 * copies what each analysis sees and counts the runs, so the tests can compare both. Everything
 * runs on one thread, so useTimeSlice has to be called by hand after a change before the probe
 * shows it.
 */
#include "plugin/meter/QvGraphComp.h"
#include <gtest/gtest.h>

namespace
{
    // Records the points each analysis sees.
    struct PointProbe : QvGraphComp
    {
        void analysePoints() override
        {
            // Copies just pointCount samples of channel 0, so old samples left beyond the count do
            // not enter the comparison.
            seen.assign (points.getReadPointer (0), points.getReadPointer (0) + pointCount);
            ++analyses;
        }

        std::vector<float> seen;
        int analyses = 0;
    };

    std::vector<float> ramp (int n, float start)
    {
        std::vector<float> v ((size_t) n);
        for (int i = 0; i < n; ++i)
            v[(size_t) i] = start + 0.001f * (float) i;
        return v;
    }
}

TEST (QvGraphComp, AnalysesOnlyWhenPointsArrived)
{
    PointProbe probe;
    EXPECT_EQ (probe.useTimeSlice(), 5);   // pending at construction: 512 zero points
    EXPECT_EQ (probe.analyses, 1);
    EXPECT_EQ (probe.seen, std::vector<float> (512, 0.0f));

    // Nothing was pushed since the first slice, so this one returns the same 5 without another
    // analysis.
    EXPECT_EQ (probe.useTimeSlice(), 5);
    EXPECT_EQ (probe.analyses, 1);

    const float block[] = { 0.1f, -0.2f };
    probe.pushPoints (block, 2);

    float copy[4] = {};
    EXPECT_EQ (probe.copyPoints (copy, 4), 2);
    EXPECT_EQ (copy[1], -0.2f);
    // A destination smaller than the two stored points limits the copy to its own size.
    EXPECT_EQ (probe.copyPoints (copy, 1), 1);

    probe.useTimeSlice();   // reading a copy left the points pending
    EXPECT_EQ (probe.analyses, 2);
}

TEST (QvGraphComp, PushReplacesUpToTheCapacity)
{
    struct Case { int pushed; int expectedPoints; };
    const Case cases[] = { { 3, 3 }, { 512, 512 }, { 1024, 512 }, { 0, 0 }, { -5, 0 } };

    const auto samples = ramp (1024, 0.1f);
    for (const auto& c : cases)
    {
        PointProbe probe;
        // This ramp ends at -0.5 + 0.599 = 0.099, just below the 0.1 at which samples starts. No
        // value occurs in both, so any leftover point would show, also for the pushes of 0 and -5,
        // which must leave nothing.
        const auto earlier = ramp (600, -0.5f);
        probe.pushPoints (earlier.data(), 600);   // replaced, not appended to
        probe.pushPoints (samples.data(), c.pushed);
        probe.useTimeSlice();
        EXPECT_EQ (probe.seen, std::vector<float> (samples.begin(), samples.begin() + c.expectedPoints)) << c.pushed;
    }
}

TEST (QvGraphComp, SetPointsKeepsTheLoudestSampleWithItsSign)
{
    struct Case
    {
        std::vector<std::vector<float>> channels;
        std::vector<float> expected;
    };
    // In the three-channel case the magnitudes at index 1 are 0, 0.2 and 0.25, so -0.25 is kept
    // with its sign.
    const Case cases[] = {
        { { { 0.5f, -0.7f } }, { 0.5f, -0.7f } },
        // two channels: the later channel wins a tie in magnitude
        { { { 0.5f, -0.7f, 0.3f, -0.2f }, { -0.4f, 0.6f, -0.3f, 0.2f } }, { 0.5f, -0.7f, -0.3f, 0.2f } },
        { { { 0.1f, 0.0f, -0.9f }, { -0.3f, 0.2f, 0.1f }, { 0.2f, -0.25f, 0.8f } }, { -0.3f, -0.25f, -0.9f } }
    };

    for (const auto& c : cases)
    {
        PointProbe probe;
        std::vector<const float*> pointers;
        for (auto& ch : c.channels)
            pointers.push_back (ch.data());
        probe.setPoints (pointers.data(), (int) c.expected.size(), (int) pointers.size());
        probe.useTimeSlice();
        EXPECT_EQ (probe.seen, c.expected) << pointers.size() << " channels";
    }
}

TEST (QvGraphComp, SetPointsGrowsTheCapacityForLaterPushes)
{
    PointProbe probe;
    const auto samples = ramp (700, 0.0f);
    const float* channel = samples.data();
    // 600 is more than the 512 points that a push can store at construction, so the storage has to
    // grow here.
    probe.setPoints (&channel, 600, 1);
    probe.useTimeSlice();
    EXPECT_EQ (probe.seen.size(), 600u);

    // A push never enlarges the storage: of these 700 samples the first 600 are kept.
    probe.pushPoints (samples.data(), 700);
    probe.useTimeSlice();
    EXPECT_EQ (probe.seen, std::vector<float> (samples.begin(), samples.begin() + 600));
}

TEST (QvGraphComp, FillSetsTheCurrentPoints)
{
    PointProbe probe;
    const float block[] = { 0.1f, 0.2f, 0.3f };
    probe.pushPoints (block, 3);
    probe.useTimeSlice();
    const int analysesBefore = probe.analyses;

    probe.fillPoints (-0.25f);
    probe.useTimeSlice();
    EXPECT_EQ (probe.analyses, analysesBefore + 1);
    // Three points were current, so three are filled, not the whole capacity.
    EXPECT_EQ (probe.seen, std::vector<float> (3, -0.25f));
}
