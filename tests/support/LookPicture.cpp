#include "LookPicture.h"

namespace qvtest
{
    juce::Rectangle<int> LookPicture::cell (const juce::String& name) const
    {
        auto it = cells.find (name);
        if (it == cells.end())
            ADD_FAILURE() << "no cell " << name;
        return it == cells.end() ? juce::Rectangle<int>() : it->second;
    }

    int LookPicture::count (juce::Rectangle<int> area, juce::Colour colour) const
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += at (x, y) == colour ? 1 : 0;
        return n;
    }

    juce::Colour LookPicture::darkest (juce::Rectangle<int> area) const
    {
        juce::Colour d (0xffffffff);
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (at (x, y).getPerceivedBrightness() < d.getPerceivedBrightness())
                    d = at (x, y);
        return d;
    }

    LookPicture renderLookCase (lookshot::Env& env, const juce::String& caseName, float scale)
    {
        LookPicture p;
        auto* c = lookshot::findCase (caseName);
        if (c == nullptr || ! c->renderSheet)
        {
            ADD_FAILURE() << "no sheet case " << caseName;
            return p;
        }
        const auto sheet = c->renderSheet (env, scale);
        p.image = sheet.image;
        for (auto& [state, r] : sheet.cells)
            p.cells[state] = r;
        return p;
    }

    LookPicture renderLookCase (const juce::String& caseName, float scale)
    {
        lookshot::ProcessorEnv env;
        return renderLookCase (env, caseName, scale);
    }
}
