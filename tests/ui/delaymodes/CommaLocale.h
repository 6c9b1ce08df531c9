#pragma once

#include <locale>
#include <stdexcept>

namespace qvtest
{
    /** Makes a locale with a comma decimal point the global C++ locale for the scope's lifetime: a
        German or French one where the system has it, otherwise the classic locale with a comma. */
    class ScopedCommaLocale
    {
    public:
        ScopedCommaLocale() : previous (std::locale::global (commaLocale())) {}
        ~ScopedCommaLocale() { std::locale::global (previous); }

    private:
        struct CommaPoint : std::numpunct<char>
        {
            char do_decimal_point() const override { return ','; }
            char do_thousands_sep() const override { return '.'; }
            std::string do_grouping() const override { return "\3"; }
        };

        static std::locale commaLocale()
        {
            for (const char* name : { "de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8" })
            {
                try { return std::locale (name); }
                catch (const std::runtime_error&) {}
            }
            return std::locale (std::locale::classic(), new CommaPoint());
        }

        std::locale previous;
    };
}
