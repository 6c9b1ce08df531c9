/*
 * Builds look cases by name, paints their cells to images and checks what comes out. build looks a
 * case up and makes its cells, find picks one by its state name, and shot turns it into a picture
 * whose pixels can be compared with expected colours. One test sweeps the cases in caseNames for
 * sizes, distinct states and valid pictures; the others look closer at the shapes, the meter and
 * the lamp.
 */
#include "tools/lookshot/LookCase.h"
#include "plugin/PluginProcessor.h"
#include "ui/controls/meter/LevelIndicator.h"
#include "tests/ui/controls/looks/spare/SpareLookTestSupport.h"

namespace
{
    struct TestEnv : lookshot::Env
    {
        QvtesselAudioProcessor& processor() override
        {
            // The processor is made on the first request and then kept, so builds that share an
            // env share one processor, and a test whose cases never ask for it makes none.
            if (p == nullptr)
                p = std::make_unique<QvtesselAudioProcessor>();
            return *p;
        }
        std::unique_ptr<QvtesselAudioProcessor> p;
    };

    const char* const caseNames[] = { "meter-unit", "level-lamp", "tab-bar", "toolbar", "spare-buttons",
                                      "spare-label-slider-combo", "spare-knobs", "shape-builders" };

    std::vector<lookshot::Cell> build (const char* name, TestEnv& env)
    {
        const auto* c = lookshot::findCase (name);
        // An unknown name gives an empty list, which the tests then report through their checks on
        // emptiness, count or a found cell.
        return c != nullptr ? c->build (env) : std::vector<lookshot::Cell>();
    }

    juce::Image shot (const lookshot::Cell& cell)
    {
        return qvtest::snapshot (*cell.component);
    }

    // The result points into cells, so that vector must stay alive and unchanged while it is used;
    // nullptr means no cell has the state.
    const lookshot::Cell* find (const std::vector<lookshot::Cell>& cells, const juce::String& state)
    {
        for (auto& c : cells)
            if (c.state == state)
                return &c;
        return nullptr;
    }
}

// Every case builds sized cells with distinct state names, and every cell paints.
TEST (MeterAndBarCases, EveryCellBuildsAndPaints)
{
    qvtest::RootLook root;
    TestEnv env;
    for (const char* name : caseNames)
    {
        const auto cells = build (name, env);
        ASSERT_FALSE (cells.empty()) << name;
        juce::StringArray states;
        for (const auto& cell : cells)
        {
            EXPECT_FALSE (states.contains (cell.state)) << name << ": " << cell.state;
            states.add (cell.state);
            // Fatal on failure, since the lines below dereference the component.
            ASSERT_NE (cell.component, nullptr);
            EXPECT_GT (cell.component->getWidth(), 0) << name << ": " << cell.state;
            EXPECT_GT (cell.component->getHeight(), 0) << name << ": " << cell.state;
            EXPECT_TRUE (shot (cell).isValid());
        }
    }
}

TEST (MeterAndBarCases, ShapeBuildersAtThreeAmounts)
{
    TestEnv env;
    EXPECT_EQ (build ("shape-builders", env).size(), 13u * 3u);
}

TEST (MeterAndBarCases, MeterUnitUprightAndTurned)
{
    qvtest::RootLook root;
    TestEnv env;
    const auto cells = build ("meter-unit", env);

    // Upright 40 x 160: inner width 38, split at 20: the gap is columns 19 and 20.
    const auto* upright = find (cells, "upright-0db");
    ASSERT_NE (upright, nullptr);
    EXPECT_EQ (shot (*upright).getPixelAt (19, 80).getARGB(), 0xff7d7d78u);

    // Turned a quarter in 160 x 40: the gap runs along the width.
    const auto* turned = find (cells, "turned-0db");
    ASSERT_NE (turned, nullptr);
    const auto image = shot (*turned);
    EXPECT_EQ (image.getWidth(), 160);
    // Sampled halfway along the 160 pixels; the gap colour may be in either middle row, so the
    // check does not fix which.
    EXPECT_TRUE (image.getPixelAt (80, 19).getARGB() == 0xff7d7d78u || image.getPixelAt (80, 20).getARGB() == 0xff7d7d78u);
}

TEST (MeterAndBarCases, LampCellsShowTheirLevels)
{
    TestEnv env;
    const auto cells = build ("level-lamp", env);
    // Pairs a state name with the level whose colour it must show: "2" has to look like 1.0, and
    // "nan" like 0.0.
    const std::pair<const char*, float> probes[] = { { "zero", 0.0f }, { "0.6", 0.6f }, { "2", 1.0f }, { "nan", 0.0f } };
    for (auto [state, level] : probes)
    {
        const auto* cell = find (cells, state);
        ASSERT_NE (cell, nullptr) << state;
        // Blending over the opaque ground gives the final pixel colour even where the level's own
        // colour is partly transparent.
        const auto expected = juce::Colour (0xff474743).overlaidWith (LevelIndicator::colourForLevel (level));
        EXPECT_TRUE (qvtest::nearColour (shot (*cell).getPixelAt (20, 20), expected, 1)) << state;
    }
}
