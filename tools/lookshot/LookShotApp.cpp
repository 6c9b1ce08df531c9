// Renders every registered look case to PNG sheets:
//
//   qv_lookshot --out DIR --scale S [--case GLOB]
#include "LookCase.h"
#include <iostream>

namespace
{
    class LookShot : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override    { return "qv_lookshot"; }
        const juce::String getApplicationVersion() override { return "1.0.2"; }

        void initialise (const juce::String&) override
        {
            std::cout << lookshot::allCases().size() << " cases" << std::endl;
            quit();
        }

        void shutdown() override {}
    };
}

START_JUCE_APPLICATION (LookShot)
