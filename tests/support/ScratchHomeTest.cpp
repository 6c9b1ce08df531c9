// Every test program runs in a home folder of its own, so neither its tests nor the plug-ins they load
// can reach the user's settings file or presets. Linked into each test program.
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
    /** A variable's value in the environment the program was started with (setenv leaves that copy
        alone); empty when it had none. */
    std::string startingValue (const std::string& name)
    {
        std::ifstream in ("/proc/self/environ", std::ios::binary);
        const std::string all ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());
        const auto prefix = name + "=";
        for (size_t start = 0; start < all.size();)
        {
            const auto end = std::min (all.find ('\0', start), all.size());
            if (all.compare (start, prefix.size(), prefix) == 0)
                return all.substr (start + prefix.size(), end - start - prefix.size());
            start = end + 1;
        }
        return {};
    }

    std::string sameFolder (const std::string& path)
    {
        std::error_code error;
        const auto resolved = std::filesystem::weakly_canonical (path, error);
        return error ? path : resolved.string();
    }
}

TEST (TestProgram, RunsInAHomeOfItsOwn)
{
    const char* home = std::getenv ("HOME");
    const char* config = std::getenv ("XDG_CONFIG_HOME");
    ASSERT_NE (home, nullptr);
    ASSERT_NE (config, nullptr);

    std::vector<std::string> others { startingValue ("HOME") };
    if (const auto* user = ::getpwuid (::getuid()))
        others.push_back (user->pw_dir);
    for (const auto& other : others)
        if (! other.empty())
            EXPECT_NE (sameFolder (home), sameFolder (other)) << "the tests run in " << other;

    EXPECT_EQ (sameFolder (config), sameFolder (std::string (home) + "/.config"));
    EXPECT_TRUE (std::filesystem::is_directory (home));
}
