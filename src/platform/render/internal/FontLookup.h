#pragma once
// Finds a font's file through fontconfig, by a pattern such as "DejaVu Sans:bold", so the game
// finds its font wherever the system's font package put it. Builds without fontconfig (the
// browser) always take the fallback.

#include <string>

namespace platform {

struct FontQuery {
    /// A fontconfig pattern; its family is required of the match.
    std::string pattern;
    /// Taken when no installed font is of the pattern's family, or the lookup fails.
    std::string fallbackPath;
    /// A fontconfig configuration file to read instead of the system's (tests); empty: the
    /// system's.
    std::string configFile{};
};

/// The file of fontconfig's best match for the pattern when that match is of the pattern's
/// family (fontconfig substitutes some other font rather than none), else the fallback.
std::string FindFontFile(const FontQuery& query);

}  // namespace platform
