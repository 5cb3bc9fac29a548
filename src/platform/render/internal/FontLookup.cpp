/*
 * Resolves a font pattern to a file path. With fontconfig built in, the lookup loads a
 * configuration, parses the pattern, lets fontconfig pick its best match and accepts it only if it
 * carries the requested family. A failure at any of these steps returns the query's fallback path,
 * and a build without fontconfig returns it directly.
 */
#include "platform/render/internal/FontLookup.h"

#ifdef SUMCROSS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#include <strings.h>

#include <memory>
#endif

namespace platform {

#ifdef SUMCROSS_FONTCONFIG

namespace {

struct ConfigDeleter {
    void operator()(FcConfig* config) const { FcConfigDestroy(config); }
};
struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// The text belongs to the pattern, so it must be copied before the pattern is changed or
// destroyed. Returns null when there is no value at `index`.
const char* StringOf(FcPattern* pattern, const char* object, int index = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, index, &value) != FcResultMatch) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(value);
}

/// A font may carry several family names (a localised one, a style-specific one).
bool HasFamily(FcPattern* font, const std::string& family) {
    // Stops at the first index without a name.
    for (int i = 0; const char* name = StringOf(font, FC_FAMILY, i); ++i) {
        if (strcasecmp(name, family.c_str()) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::string FindFontFile(const FontQuery& query) {
    // A configuration of its own for every lookup, destroyed after it: fontconfig's process-wide
    // default is never freed (and a leak checker says so), and lookups are rare.
    std::unique_ptr<FcConfig, ConfigDeleter> config;
    if (query.configFile.empty()) {
        config.reset(FcInitLoadConfigAndFonts());
    } else {
        config.reset(FcConfigCreate());
        const auto* file = reinterpret_cast<const FcChar8*>(query.configFile.c_str());
        if (config && (!FcConfigParseAndLoad(config.get(), file, FcTrue) ||
                       !FcConfigBuildFonts(config.get()))) {
            // A configuration that fails to load is dropped, which leads to the fallback below.
            config.reset();
        }
    }
    if (!config) {
        return query.fallbackPath;
    }

    const PatternPtr pattern(FcNameParse(reinterpret_cast<const FcChar8*>(query.pattern.c_str())));
    const char* family = pattern ? StringOf(pattern.get(), FC_FAMILY) : nullptr;
    if (family == nullptr) {
        return query.fallbackPath;
    }
    // Copied before the substitutions, which edit the pattern and can put other families into it.
    const std::string wanted = family;
    FcConfigSubstitute(config.get(), pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    const PatternPtr match(FcFontMatch(config.get(), pattern.get(), &result));
    if (!match) {
        return query.fallbackPath;
    }
    const char* file = StringOf(match.get(), FC_FILE);
    if (file == nullptr || !HasFamily(match.get(), wanted)) {
        return query.fallbackPath;
    }
    // Becomes a std::string before `match` is destroyed and takes its text along.
    return file;
}

#else

std::string FindFontFile(const FontQuery& query) {
    return query.fallbackPath;
}

#endif

}  // namespace platform
