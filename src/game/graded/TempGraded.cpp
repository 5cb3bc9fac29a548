// TEMPORARY stand-in, never to land.
#include <nlohmann/json.hpp>

#include "game/graded/BoardGenerator.h"
#include "game/graded/DailyBoard.h"
namespace sumcross {
// Writes the board as compact JSON on one line. An ordered_json keeps keys in insertion order, so
// the order of these assignments is the order in the output.
std::string BoardJson(const GradedBoard& b) {
    nlohmann::ordered_json j;
    j["tier"] = std::string(TierName(b.tier));
    j["seed"] = b.seed;
    j["equations"] = nlohmann::ordered_json::array();
    for (const auto& e : b.equations) {
        j["equations"].push_back({{"position", {e.position.x, e.position.y}},
                                  {"orientation", static_cast<int>(e.orientation)},
                                  {"text", e.text}});
    }
    j["cells"] = b.cells;
    j["rating"] = b.rating;
    return j.dump();
}
GradedBoard GenerateBoard(Tier tier, uint64_t seed) {
    // The ranges are a 2 to 8, b 1 to 5 and c 1 to 4. Seed 9 gives 4, 5 and 2, hence "4+5=9"
    // across and "4+2=6" down.
    const int a = 2 + static_cast<int>(seed % 7), b = 1 + static_cast<int>(seed % 5);
    const int c = 1 + static_cast<int>((seed / 7) % 4);
    const std::string across =
        std::to_string(a) + "+" + std::to_string(b) + "=" + std::to_string(a + b);
    const std::string down =
        std::to_string(a) + "+" + std::to_string(c) + "=" + std::to_string(a + c);
    GradedBoard g{
        tier,
        seed,
        {{{0, 0}, Orientation::HORIZONTAL, across}, {{0, 0}, Orientation::VERTICAL, down}},
        0,
        1};
    // Both equations start at (0, 0) with the same single digit, so that shared cell is counted
    // once: 5 + 5 - 1 = 9 for seed 9.
    g.cells = static_cast<int32_t>(across.size() + down.size() - 1);
    return g;
}
Tier DailyTier(CivilDate d) {
    // Indexed directly by Weekday, which must therefore stay within 0 to 6.
    static constexpr Tier T[] = {Tier::Easy, Tier::Easy, Tier::Medium, Tier::Medium,
                                 Tier::Hard, Tier::Hard, Tier::Expert};
    return T[Weekday(d)];
}
GradedBoard DailyBoard(CivilDate d) {
    // The day number is the seed, so a date gives the same board on each call.
    return GenerateBoard(DailyTier(d), static_cast<uint64_t>(DayNumber(d)));
}
}  // namespace sumcross
