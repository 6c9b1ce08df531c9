// Renders the registered look cases to PNG sheets and describes their state cells in index.json:
//
//   qv_lookshot --out DIR --scale S [--case GLOB]
//
// Writes DIR/<case>-<S in %>.png; index.json maps case -> scale in % -> file, size and cells (bounds in
// the picture's pixels). Runs under an X display: hover states and popups use real windows.
#include "LookShotSupport.h"
#include <iostream>

namespace
{
    // What the command line asks for. The default glob matches all case names, so leaving out
    // --case renders the whole registry.
    struct Options
    {
        juce::File outDir;
        float scale = 1.0f;
        juce::String glob = "*";
    };

    // Walks the arguments in flag and value pairs; the extra ++i steps over the value just used.
    // An unknown flag, or a flag with no value after it, ends the parse with false. A repeated
    // flag overwrites the earlier value.
    bool parse (const juce::StringArray& args, Options& options)
    {
        bool haveOut = false;
        for (int i = 0; i < args.size(); ++i)
        {
            const auto& a = args[i];
            // The tokens still carry their quote marks, so they are stripped here. For the last
            // argument there is no value to read and next stays empty, which makes all three
            // branches below refuse it.
            const auto next = i + 1 < args.size() ? args[i + 1].unquoted() : juce::String();
            if (a == "--out" && next.isNotEmpty())        { options.outDir = juce::File::getCurrentWorkingDirectory().getChildFile (next); haveOut = true; ++i; }
            else if (a == "--scale" && next.isNotEmpty()) { options.scale = next.getFloatValue(); ++i; }
            else if (a == "--case" && next.isNotEmpty())  { options.glob = next; ++i; }
            else return false;
        }
        // The output folder is required. Text that is not a number reads as 0, so "--scale abc" is
        // refused here along with zero and negative scales.
        return haveOut && options.scale > 0.0f;
    }

    // Turns the state cells into an array of objects for index.json. Each var takes a counted
    // reference to its DynamicObject, which frees the object later, so nothing is deleted here.
    juce::var cellsToVar (const lookshot::Sheet& sheet)
    {
        juce::Array<juce::var> cells;
        for (auto& [state, r] : sheet.cells)
        {
            auto* cell = new juce::DynamicObject();
            cell->setProperty ("state", state);
            cell->setProperty ("x", r.getX());
            cell->setProperty ("y", r.getY());
            cell->setProperty ("w", r.getWidth());
            cell->setProperty ("h", r.getHeight());
            cells.add (juce::var (cell));
        }
        return cells;
    }

    class LookShot : public juce::JUCEApplication
    {
    public:
        const juce::String getApplicationName() override    { return "qv_lookshot"; }
        const juce::String getApplicationVersion() override { return "1.0.2"; }
        bool moreThanOneInstanceAllowed() override          { return true; }

        // Runs the whole job and sets the exit code: 2 for bad arguments, 1 for a failed run, 0
        // for success. quit() merely asks the message loop to stop, so the usage branch has to
        // return by itself.
        void initialise (const juce::String& commandLine) override
        {
            Options options;
            if (! parse (juce::StringArray::fromTokens (commandLine, true), options))
            {
                std::cerr << "usage: qv_lookshot --out DIR --scale S [--case GLOB]" << std::endl;
                setApplicationReturnValue (2);
                quit();
                return;
            }
            // Rendered here, outside any message callback: the cases pump messages themselves, and the
            // Linux event loop must not be re-entered from inside one of its callbacks.
            setApplicationReturnValue (run (options) ? 0 : 1);
            quit();
        }

        void shutdown() override {}

    private:
        static bool run (const Options& options)
        {
            // Must outlive the loop below, since the cases draw with the default look it installs.
            lookshot::RootLookScope rootLook;
            if (! options.outDir.createDirectory())
                return false;

            const auto indexFile = options.outDir.getChildFile ("index.json");
            // Starts from the index already in the folder, so runs at another scale or with
            // another glob add to it. If the file is missing or does not hold an object, an empty
            // one takes its place.
            auto index = juce::JSON::parse (indexFile);
            if (index.getDynamicObject() == nullptr)
                index = juce::var (new juce::DynamicObject());

            // Names the file and keys the index entry: scale 1.5 gives "150".
            const auto percent = juce::String (juce::roundToInt (options.scale * 100.0f));
            int rendered = 0;
            bool ok = true;
            for (auto& lookCase : lookshot::allCases())
            {
                // The false makes the match case-sensitive.
                if (! lookCase.name.matchesWildcard (options.glob, false))
                    continue;

                // A new environment for each case, so a processor changed by one case does not
                // reach the next. It outlives the cells, which renderCase destroys before it
                // returns.
                lookshot::ProcessorEnv env;
                const auto sheet = lookshot::renderCase (lookCase, env, options.scale);
                const auto file = options.outDir.getChildFile (lookCase.name + "-" + percent + ".png");
                // FileOutputStream appends to a file that exists, so the old picture has to go
                // first.
                file.deleteFile();
                juce::FileOutputStream stream (file);
                juce::PNGImageFormat png;
                // A failed case is reported and skipped. The remaining cases still run, but the
                // exit code becomes 1.
                if (! sheet.image.isValid() || ! stream.openedOk() || ! png.writeImageToStream (sheet.image, stream))
                {
                    std::cerr << "could not render " << lookCase.name << std::endl;
                    ok = false;
                    continue;
                }

                auto* entry = new juce::DynamicObject();
                entry->setProperty ("file", file.getFileName());
                entry->setProperty ("width", sheet.image.getWidth());
                entry->setProperty ("height", sheet.image.getHeight());
                entry->setProperty ("cells", cellsToVar (sheet));

                // Copying the var copies a reference to the same object, so the change made below
                // shows in the index. A newly made object is not in the index yet and has to be
                // set there.
                auto caseEntry = index[lookCase.name.toRawUTF8()];
                if (caseEntry.getDynamicObject() == nullptr)
                {
                    caseEntry = juce::var (new juce::DynamicObject());
                    index.getDynamicObject()->setProperty (lookCase.name, caseEntry);
                }
                // Replaces the entry for this scale and leaves the others, so "100" and "200" can
                // stand side by side under one case.
                caseEntry.getDynamicObject()->setProperty (percent, juce::var (entry));
                ++rendered;
                std::cout << file.getFileName() << " " << sheet.image.getWidth() << " x " << sheet.image.getHeight()
                          << ", " << (int) sheet.cells.size() << " cells" << std::endl;
            }

            indexFile.replaceWithText (juce::JSON::toString (index));
            std::cout << rendered << " cases at " << percent << " %" << std::endl;
            // A glob that matches no case counts as a failure too.
            return ok && rendered > 0;
        }
    };
}

START_JUCE_APPLICATION (LookShot)
