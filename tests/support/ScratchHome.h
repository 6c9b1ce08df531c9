#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace qvtest
{
    /** A fresh temporary folder as HOME (and HOME/.config as XDG_CONFIG_HOME) for the life of the object:
        the settings file, the preset folders and everything else the program and the plug-ins it loads
        resolve under the home folder land there, never in the user's real home. Programs they start
        inherit it. Create it first thing in main, before anything reads either variable; the folder goes,
        with all it holds, when the object does. Plain C++, so programs without the framework use it too. */
    class ScratchHome
    {
    public:
        explicit ScratchHome (const std::string& programName)
        {
            std::string pattern = "/tmp/" + programName + "_home_XXXXXX";
            if (::mkdtemp (pattern.data()) == nullptr)
                return;
            folder = pattern;
            ::setenv ("HOME", folder.c_str(), 1);
            ::setenv ("XDG_CONFIG_HOME", (folder + "/.config").c_str(), 1);
        }

        ~ScratchHome()
        {
            std::error_code ignored;
            if (! folder.empty())
                std::filesystem::remove_all (folder, ignored);
        }

        ScratchHome (const ScratchHome&) = delete;
        ScratchHome& operator= (const ScratchHome&) = delete;

        /** False when no folder could be made: the program must not run its tests then. */
        bool isReady() const { return ! folder.empty(); }

    private:
        std::string folder;
    };
}
