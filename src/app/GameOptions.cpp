/*
 * Turns the text of each game option into a field of `GameOptions`. The table pairs every option
 * with a function that checks the text and stores it, returning an empty string when it fits or
 * the message to show when it does not. `ParseCommandLine` calls these functions in the order of
 * the arguments, all on one record, and gives up at the first message. Options whose text needs no
 * check share the `Store` and `Set` templates.
 */
#include "app/GameOptions.h"

#include <charconv>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>

namespace sumcross {

namespace {

/// A whole decimal number of type T with nothing around it.
template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    // `from_chars` skips no spaces and takes no '+', and takes a '-' only for a signed type, so
    // "-1" is refused outright for a seed but reaches the range check for a frame count.
    T value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Three ways to fail: no digits, a number too large for T (reported through `ec`), or text
    // left over. "12x" parses as 12 but leaves `ptr` at the 'x', short of `end`, so it is refused.
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

std::string SetFrames(GameOptions& o, const std::string& text) {
    // 0 is refused because a `frames` of 0 already means running until quit. 2147483648 does not
    // fit an int, so it gets the same message as text that is no number.
    const auto n = ParseWhole<int>(text);
    if (!n || *n < 1) {
        return "--frames needs a whole number from 1 to " +
               std::to_string(std::numeric_limits<int>::max()) + ", not " + Quoted(text);
    }
    o.frames = *n;
    return {};
}

// A directory or a FIFO would read as an empty recording or wait for a writer: only a file is
// a recording (its content is read at start-up).
std::string SetReplay(GameOptions& o, const std::string& text) {
    std::error_code ec;
    // The overload with an error code does not throw. A path that is missing or cannot be examined
    // counts as not existing and is accepted here, leaving it to start-up to report. Links are
    // followed, so a link to a regular file passes.
    const std::filesystem::file_status status = std::filesystem::status(text, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return "--replay needs a recording file, not " + Quoted(text) +
               (std::filesystem::is_directory(status) ? " (a directory)" : " (not a regular file)");
    }
    o.replay = std::filesystem::path(text);
    return {};
}

std::string SetSize(GameOptions& o, const std::string& text) {
    // "540x960" splits at index 3 into "540" and "960". Only the first lower-case 'x' splits, so
    // "1x2x3" leaves "2x3" as the height, which is no whole number and is refused, as is the empty
    // height of "540x".
    const size_t x = text.find('x');
    const std::string_view view = text;
    // Without the check for a missing 'x', "540" would be read as both sides: `substr(0, npos)` is
    // the whole text, and `npos + 1` wraps to 0.
    const auto w = x == std::string::npos ? std::nullopt : ParseWhole<int>(view.substr(0, x));
    const auto h = x == std::string::npos ? std::nullopt : ParseWhole<int>(view.substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > MAX_FRAME_SIDE || *h > MAX_FRAME_SIDE) {
        return "--size needs WxH with sides from 1 to " + std::to_string(MAX_FRAME_SIDE) +
               ", not " + Quoted(text);
    }
    // Both sides are stored only once both have passed, so width and height always come from the
    // same argument.
    o.width = *w;
    o.height = *h;
    return {};
}

std::string SetAutoplay(GameOptions& o, const std::string& mode) {
    // The bare flag arrives as "". Storing it still gives the optional a value, so code reading
    // `autoplay` has to test whether it is set, not whether its text is empty.
    if (mode != "" && mode != "hints") {
        return "--autoplay takes no mode or =hints, not " + Quoted(mode);
    }
    o.autoplay = mode;
    return {};
}

std::string SetAds(GameOptions& o, const std::string& text) {
    // The words must match exactly, in lower case; other text leaves `ads` as it was.
    if (text == "ready") {
        o.ads = AdsMode::Ready;
    } else if (text == "never") {
        o.ads = AdsMode::Never;
    } else if (text == "fail") {
        o.ads = AdsMode::Fail;
    } else {
        return "--ads must be ready, never or fail, not " + Quoted(text);
    }
    return {};
}

std::string SetTheme(GameOptions& o, const std::string& text) {
    // The field is overwritten before the result is checked, so a refused text clears it. That
    // does no harm, because `ParseCommandLine` drops the whole record on a refusal. `SetMode` and
    // `SetToday` work the same way.
    o.theme = Theme::Parse(text);
    return o.theme ? "" : "--theme must be light or dark, not " + Quoted(text);
}

std::string SetMode(GameOptions& o, const std::string& text) {
    o.mode = PlayMode::Parse(text);
    return o.mode ? ""
                  : "--mode must be daily or endless:easy|medium|hard|expert, not " + Quoted(text);
}

std::string SetToday(GameOptions& o, const std::string& text) {
    o.today = ParseCivilDate(text);
    return o.today ? "" : "--today needs a date YYYY-MM-DD, not " + Quoted(text);
}

std::string SetRenderer(GameOptions& o, const std::string& text) {
    // Parsed into a local first, since `renderer` is a plain value with a default and has no empty
    // state to hold a failed parse.
    const auto choice = platform::ParseRendererChoice(text);
    if (!choice) {
        return "--renderer must be auto, gpu or software, not " + Quoted(text);
    }
    o.renderer = *choice;
    return {};
}

std::string SetSeed(GameOptions& o, const std::string& text) {
    // 0 is a seed like any other: the field is optional, so "--seed 0" stays distinct from no seed
    // at all. 18446744073709551616, which is 2^64, overflows and is refused.
    const auto seed = ParseWhole<std::uint64_t>(text);
    if (!seed) {
        return "--seed needs a whole number from 0 to 2^64-1, not " + Quoted(text);
    }
    o.seed = *seed;
    return {};
}

/// An option that stores its text in a field (a string, a path, or an optional of either).
template <auto Field>
std::string Store(GameOptions& o, const std::string& value) {
    // `Field` is a pointer to a member fixed at compile time, so each field gets its own plain
    // function that fits `OptionEntry::apply`. The assignment converts the string to the field's
    // type.
    o.*Field = value;
    return {};
}

/// A flag that sets a field to a value.
template <auto Field, auto Value>
std::string Set(GameOptions& o, const std::string&) {
    // The unnamed parameter is the flag's empty value; it is there only to match the signature of
    // `apply`.
    o.*Field = Value;
    return {};
}

using O = GameOptions;
using V = OptionValue;

// The order here is the order of the help. No entry has an empty name, so `ParseCommandLine` finds
// no match for a positional argument and refuses it as unexpected.
constexpr OptionEntry<GameOptions> TABLE[] = {
    {{"--help", V::None, "", "Show this help.", "-h"}, Set<&O::help, true>},
    {{"--version", V::None, "", "Print the version."}, Set<&O::version, true>},
    {{"--headless", V::None, "", "No window and no sound device (also without a display)."},
     Set<&O::headless, true>},
    {{"--frames", V::Required, "N",
      "Stop after N frames, 1 to 2147483647 (headless frames last 1/60 s)."},
     SetFrames},
    {{"--screenshot", V::Required, "FILE.png", "Write the last frame as PNG."},
     Store<&O::screenshot>},
    {{"--size", V::Required, "WxH",
      "Window size in points, or the headless frame in pixels (540x960)."},
     SetSize},
    {{"--data-dir", V::Required, "DIR", "Where progress and analytics are kept."},
     Store<&O::dataDir>},
    {{"--level", V::Required, "ID", "Start in that level instead of the level map."},
     Store<&O::level>},
    {{"--mode", V::Required, "daily|endless:TIER",
      "Start the daily board, or endless play at a tier (easy, medium, hard, expert), instead "
      "of the level map."},
     SetMode},
    {{"--today", V::Required, "YYYY-MM-DD",
      "The date for this run: which daily board is played and which day the statistics "
      "count."},
     SetToday},
    {{"--no-analytics", V::None, "", "Send no analytics events."}, Set<&O::analytics, false>},
    {{"--autoplay", V::Inline, "[=hints]",
      "The game plays itself: drags tiles, or with =hints asks for hints only."},
     SetAutoplay},
    {{"--ads", V::Required, "=ready|never|fail",
      "How the stand-in rewarded-video service answers."},
     SetAds},
    {{"--ads-game-id", V::Required, "ID", "Game identifier for the advertising service."},
     Store<&O::adsGameId>},
    {{"--theme", V::Required, "light|dark",
      "The look for this run only; the stored choice is kept."},
     SetTheme},
    {{"--renderer", V::Required, "auto|gpu|software",
      "What a window draws with: the GPU, our own rasteriser, or (auto) the GPU unless it "
      "turns out to be a software one."},
     SetRenderer},
    {{"--seed", V::Required, "N",
      "Seed the random source (0 to 2^64-1): the same seed, level and input give the same "
      "board. Without it the seed comes from the system and is logged."},
     SetSeed},
    {{"--record", V::Required, "FILE",
      "Write every pointer, key and window-size event and each frame's time as JSON lines."},
     Store<&O::record>},
    {{"--replay", V::Required, "FILE",
      "Play such a file as the input (with the same --seed: the same game)."},
     SetReplay},
    {{"--dump-scene", V::Required, "FILE",
      "After the last frame, write the scene as JSON: objects, widgets, the game state, tiles "
      "and cells with their screen rectangles."},
     Store<&O::dumpScene>},
};

}  // namespace

// `constinit` makes the build fail if this view ever needed code at start-up, so other files can
// read it even while their own globals are being initialised. The table it points to lives as long
// as the program.
constinit const std::span<const OptionEntry<GameOptions>> GAME_OPTIONS = TABLE;

}  // namespace sumcross
