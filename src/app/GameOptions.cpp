#include "app/GameOptions.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "app/CommandLine.h"

namespace sumcross {

const char* const GAME_OPTIONS_HELP =
    "  --headless\n      No window and no sound device (also without a display).\n"
    "  --frames N\n      Stop after N frames (headless frames last 1/60 s).\n"
    "  --screenshot FILE.png\n      Write the last frame as PNG.\n"
    "  --size WxH\n      Window size in points, or the headless frame in pixels (540x960).\n"
    "  --data-dir DIR\n      Where progress and analytics are kept.\n"
    "  --level ID\n      Start in that level instead of the level map.\n"
    "  --mode daily|endless:TIER\n      Start the daily board, or endless play at a tier (easy, "
    "medium, "
    "hard,\n      expert), instead of the level map.\n"
    "  --today YYYY-MM-DD\n      The date for this run (the daily board, streaks, statistics).\n"
    "  --no-analytics\n      Send no analytics events.\n"
    "  --autoplay[=hints]\n      The game plays itself: drags tiles, or with =hints asks for hints "
    "only.\n"
    "  --ads=ready|never|fail\n      How the stand-in rewarded-video service answers.\n"
    "  --ads-game-id ID\n      Game identifier for the advertising service.\n"
    "  --theme light|dark\n      The look for this run only; the stored choice is kept.\n"
    "  --renderer auto|gpu|software\n      What a window draws with: the GPU, our own rasteriser, "
    "or (auto) the GPU\n      unless it turns out to be a software one.\n"
    "  --seed N\n      Seed the random source (0 to 2^64-1): the same seed, level and input give "
    "the same\n      board. Without it the seed comes from the system and is logged.\n"
    "  --record FILE\n      Write every pointer, key and window-size event and each frame's "
    "time as\n      JSON lines.\n"
    "  --replay FILE\n      Play such a file as the input (with the same --seed: the same "
    "game).\n"
    "  --dump-scene FILE\n      After the last frame, write the scene as JSON: objects, widgets, "
    "the game\n      state, tiles and cells with their screen rectangles.\n";

namespace {

std::optional<int> ParseInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

std::optional<std::uint64_t> ParseSeed(std::string_view text) {
    std::uint64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

platform::Result<GameOptions> ParseGameOptions(const std::vector<std::string>& args) {
    GameOptions o;
    std::string error;  // set by the helpers below before they report a failure
    auto fail = [&](std::string message) {
        return platform::Result<GameOptions>::Error(std::move(message));
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            if (arg == "-h") {
                o.help = true;
                continue;
            }
            return fail(UnexpectedArgumentMessage(arg));
        }
        const size_t equals = arg.find('=');
        const std::string_view name = arg.substr(0, equals);
        std::optional<std::string_view> inlineValue;
        if (equals != std::string_view::npos) {
            inlineValue = arg.substr(equals + 1);
        }
        auto flag = [&]() {
            if (inlineValue) {
                error = std::string(name) + " takes no value";
                return false;
            }
            return true;
        };
        // The value of a value option: after '=' or the next argument.
        auto value = [&]() -> std::optional<std::string> {
            std::string text;
            if (inlineValue) {
                text = std::string(*inlineValue);
            } else if (i + 1 < args.size()) {
                text = args[++i];
            }
            if (text.empty()) {  // missing and empty alike, as for every command
                error = NeedsValueMessage(name);
                return std::nullopt;
            }
            return text;
        };

        if (name == "--help") {
            if (!flag()) {
                return fail(error);
            }
            o.help = true;
        } else if (name == "--version") {
            if (!flag()) {
                return fail(error);
            }
            o.version = true;
        } else if (name == "--headless") {
            if (!flag()) {
                return fail(error);
            }
            o.headless = true;
        } else if (name == "--no-analytics") {
            if (!flag()) {
                return fail(error);
            }
            o.analytics = false;
        } else if (name == "--autoplay") {
            // Only "--autoplay=MODE": a bare flag must not swallow the next option.
            const std::string mode = inlineValue ? std::string(*inlineValue) : std::string();
            if (mode != "" && mode != "hints") {
                return fail("--autoplay takes no mode or =hints, not \"" + mode + "\"");
            }
            o.autoplay = mode;
        } else if (name == "--frames") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            const auto n = ParseInt(*text);
            if (!n || *n < 1) {
                return fail("--frames needs a whole number of at least 1, not \"" + *text + "\"");
            }
            o.frames = *n;
        } else if (name == "--screenshot") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            o.screenshot = *text;
        } else if (name == "--dump-scene") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            o.dumpScene = *text;
        } else if (name == "--size") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            const size_t x = text->find('x');
            const auto w = x == std::string::npos ? std::nullopt
                                                  : ParseInt(std::string_view(*text).substr(0, x));
            const auto h = x == std::string::npos ? std::nullopt
                                                  : ParseInt(std::string_view(*text).substr(x + 1));
            if (!w || !h || *w < 1 || *h < 1 || *w > MAX_FRAME_SIDE || *h > MAX_FRAME_SIDE) {
                return fail("--size needs WxH with sides from 1 to " +
                            std::to_string(MAX_FRAME_SIDE) + ", not \"" + *text + "\"");
            }
            o.width = *w;
            o.height = *h;
        } else if (name == "--data-dir") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            o.dataDir = std::filesystem::path(*text);
        } else if (name == "--level") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            o.level = *text;
        } else if (name == "--mode") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            o.mode = PlayMode::Parse(*text);
            if (!o.mode) {
                return fail("--mode must be daily or endless:easy|medium|hard|expert, not \"" +
                            *text + "\"");
            }
        } else if (name == "--today") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            o.today = ParseCivilDate(*text);
            if (!o.today) {
                return fail("--today needs a date YYYY-MM-DD, not \"" + *text + "\"");
            }
        } else if (name == "--renderer") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            const auto choice = platform::ParseRendererChoice(*text);
            if (!choice) {
                return fail("--renderer must be auto, gpu or software, not \"" + *text + "\"");
            }
            o.renderer = *choice;
        } else if (name == "--ads") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            if (*text == "ready") {
                o.ads = AdsMode::Ready;
            } else if (*text == "never") {
                o.ads = AdsMode::Never;
            } else if (*text == "fail") {
                o.ads = AdsMode::Fail;
            } else {
                return fail("--ads must be ready, never or fail, not \"" + *text + "\"");
            }
        } else if (name == "--theme") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            o.theme = Theme::Parse(*text);
            if (!o.theme) {
                return fail("--theme must be light or dark, not \"" + *text + "\"");
            }
        } else if (name == "--ads-game-id") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            o.adsGameId = *text;
        } else if (name == "--seed") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            const auto seed = ParseSeed(*text);
            if (!seed) {
                return fail("--seed needs a whole number from 0 to 2^64-1, not \"" + *text + "\"");
            }
            o.seed = *seed;
        } else if (name == "--record" || name == "--replay") {
            const auto text = value();
            if (!text) {
                return fail(error);
            }
            (name == "--record" ? o.record : o.replay) = std::filesystem::path(*text);
        } else {
            return fail("unknown option \"" + std::string(name) + "\"");
        }
    }
    if (o.level && o.mode) {
        return fail("--level and --mode each start a board; give one of them");
    }
    return o;
}

}  // namespace sumcross
