/*
 * Builds the level catalogue in two passes: it creates the levels in a fixed order, then turns the
 * ids of GRAPH into pointers between them. GetAllLevels keeps one such catalogue for the run and
 * GetLevelById searches it from the front. The nextLevels pointers refer to levels owned by the
 * same list, so they must not outlive it.
 */
#include "game/LevelsData.h"

#include <initializer_list>
#include <string>
#include <unordered_map>

#include "game/LevelDef.h"
#include "levels/AddTakeAway.h"
#include "levels/AdditionAdvanced.h"
#include "levels/AdditionBasics.h"
#include "levels/AdditionBigCrossword.h"
#include "levels/AdditionCross.h"
#include "levels/AdditionCrossword.h"
#include "levels/AdditionThreeLines.h"
#include "levels/AdditionTwoLines.h"
#include "levels/DivisionBasics.h"
#include "levels/MultiplyBasics.h"
#include "levels/TakeAwayBasics.h"

namespace sumcross {

namespace {

// An initializer_list only refers to its elements; they live as long as GRAPH because its entries
// are brace-initialised in place.
struct GraphEdges {
    const char* levelId;
    std::initializer_list<const char*> nextLevels;
};

// The level graph; "+#+" unlocks nothing and so has no entry (its nextLevels stays absent).
const GraphEdges GRAPH[] = {
    {"+1", {"+2"}},        {"+2", {"+3", "-1", "+ +1"}},
    {"+3", {"+4", "×1"}},  {"+4", {"+5"}},
    {"+5", {"+6", "++1"}}, {"+6", {"+7"}},
    {"+7", {"+8"}},        {"+8", {"+9"}},
    {"+9", {"+10"}},       {"+10", {"+#"}},
    {"+ +1", {"+++1"}},    {"+++1", {"+6"}},
    {"-|-", {"+#"}},       {"+#", {"+#+"}},
    {"++1", {"++2"}},      {"++2", {"+#"}},
    {"-1", {"-2"}},        {"-2", {"-3", "×1"}},
    {"-3", {"-4"}},        {"-4", {"-5", "-|-"}},
    {"-5", {"-6", "+-1"}}, {"-6", {"-7"}},
    {"-7", {"-8"}},        {"-8", {"+#"}},
    {"+-1", {"+-2"}},      {"+-2", {"+-3"}},
    {"+-3", {"+#"}},       {"×1", {"×2", "-|-"}},
    {"×2", {"×3", "÷1"}},  {"×3", {"×4"}},
    {"×4", {"÷4"}},        {"÷1", {"÷2"}},
    {"÷2", {"÷3"}},        {"÷3", {"÷4"}},
    {"÷4", {"+#"}},
};

}  // namespace

LevelsData::LevelList LevelsData::GenerateLevelsData() {
    LevelList levels;
    // The order of these blocks is the catalogue order, and the first level made here is the one
    // LevelManager::LoadCurrent falls back to.
    for (int32_t d = 1; d <= 10; ++d) {
        levels.push_back(std::make_unique<AdditionBasics>(d));
    }
    levels.push_back(std::make_unique<AdditionTwoLines>(1));
    levels.push_back(std::make_unique<AdditionThreeLines>(1));
    levels.push_back(std::make_unique<AdditionCross>());
    levels.push_back(std::make_unique<AdditionCrossword>());
    levels.push_back(std::make_unique<AdditionBigCrossword>());
    for (int32_t d = 1; d <= 2; ++d) {
        levels.push_back(std::make_unique<AdditionAdvanced>(d));
    }
    for (int32_t d = 1; d <= 8; ++d) {
        levels.push_back(std::make_unique<TakeAwayBasics>(d));
    }
    for (int32_t d = 1; d <= 3; ++d) {
        levels.push_back(std::make_unique<AddTakeAway>(d));
    }
    for (int32_t d = 1; d <= 4; ++d) {
        levels.push_back(std::make_unique<MultiplyBasics>(d));
    }
    for (int32_t d = 1; d <= 4; ++d) {
        levels.push_back(std::make_unique<DivisionBasics>(d));
    }

    // On a duplicate id emplace keeps the earlier level, the same one GetLevelById would find.
    std::unordered_map<std::string, LevelDef*> byId;
    for (const auto& level : levels) {
        byId.emplace(level->levelId, level.get());
    }
    // Runs after all levels exist because edges point forwards as well as backwards: "+2" leads to
    // "-1", which is created much later.
    for (const GraphEdges& edges : GRAPH) {
        std::vector<const LevelDef*> next;
        for (const char* nextId : edges.nextLevels) {
            // An id missing from the catalogue makes at() throw std::out_of_range, so a mistyped
            // edge stops the build instead of vanishing.
            next.push_back(byId.at(nextId));
        }
        // Assigns rather than appends: a second GRAPH entry for the same id would replace the
        // first one's list.
        byId.at(edges.levelId)->nextLevels = std::move(next);
    }
    return levels;
}

const LevelsData::LevelList& LevelsData::GetAllLevels() {
    static const LevelList levels = GenerateLevelsData();
    return levels;
}

const LevelDef* LevelsData::GetLevelById(std::string_view levelId) {
    for (const auto& level : GetAllLevels()) {
        if (level->levelId == levelId) {
            return level.get();
        }
    }
    return nullptr;
}

}  // namespace sumcross
