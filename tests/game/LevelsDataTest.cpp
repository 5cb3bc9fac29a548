/*
 * Compares the level catalogue with tables written out by hand, so that a change to an id, a name,
 * a link or a layout has to be made twice to pass. The first table follows the catalogue's order
 * and is matched row by row; the second samples the kinds of level for their equations and number
 * ranges. The tests in between treat the levels as a graph of pointers: links must lead to objects
 * of the same list, the shared list is built once, and a newly generated one shares nothing with
 * it.
 */
#include "game/LevelsData.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <typeinfo>
#include <vector>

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

struct CatalogueRow {
    const char* id;
    const char* name;
    // A reference, because type_info cannot be copied. The objects that typeid yields last for the
    // whole program, so it stays valid.
    const std::type_info& kind;
    std::vector<std::string> next;  // empty: nextLevels absent
};

// Built at the first call and kept. The order of the rows is part of what is tested: row i
// describes level i.
const std::vector<CatalogueRow>& Catalogue() {
    static const std::vector<CatalogueRow> rows = {
        {"+1", "Addition basics 1", typeid(AdditionBasics), {"+2"}},
        {"+2", "Addition basics 2", typeid(AdditionBasics), {"+3", "-1", "+ +1"}},
        {"+3", "Addition basics 3", typeid(AdditionBasics), {"+4", "×1"}},
        {"+4", "Addition basics 4", typeid(AdditionBasics), {"+5"}},
        {"+5", "Addition basics 5", typeid(AdditionBasics), {"+6", "++1"}},
        {"+6", "Addition basics 6", typeid(AdditionBasics), {"+7"}},
        {"+7", "Addition basics 7", typeid(AdditionBasics), {"+8"}},
        {"+8", "Addition basics 8", typeid(AdditionBasics), {"+9"}},
        {"+9", "Addition basics 9", typeid(AdditionBasics), {"+10"}},
        {"+10", "Addition basics 10", typeid(AdditionBasics), {"+#"}},
        {"+ +1", "Addition two lines1", typeid(AdditionTwoLines), {"+++1"}},
        {"+++1", "Addition three lines1", typeid(AdditionThreeLines), {"+6"}},
        {"-|-", "Addition cross", typeid(AdditionCross), {"+#"}},
        {"+#", "Addition crossword", typeid(AdditionCrossword), {"+#+"}},
        {"+#+", "Addition crossword", typeid(AdditionBigCrossword), {}},
        {"++1", "Addition advanced 1", typeid(AdditionAdvanced), {"++2"}},
        {"++2", "Addition advanced 2", typeid(AdditionAdvanced), {"+#"}},
        {"-1", "Take Away basics 1", typeid(TakeAwayBasics), {"-2"}},
        {"-2", "Take Away basics 2", typeid(TakeAwayBasics), {"-3", "×1"}},
        {"-3", "Take Away basics 3", typeid(TakeAwayBasics), {"-4"}},
        {"-4", "Take Away basics 4", typeid(TakeAwayBasics), {"-5", "-|-"}},
        {"-5", "Take Away basics 5", typeid(TakeAwayBasics), {"-6", "+-1"}},
        {"-6", "Take Away basics 6", typeid(TakeAwayBasics), {"-7"}},
        {"-7", "Take Away basics 7", typeid(TakeAwayBasics), {"-8"}},
        {"-8", "Take Away basics 8", typeid(TakeAwayBasics), {"+#"}},
        {"+-1", "Plus minus 1", typeid(AddTakeAway), {"+-2"}},
        {"+-2", "Plus minus 2", typeid(AddTakeAway), {"+-3"}},
        {"+-3", "Plus minus 3", typeid(AddTakeAway), {"+#"}},
        {"×1", "Multiply basics 1", typeid(MultiplyBasics), {"×2", "-|-"}},
        {"×2", "Multiply basics 2", typeid(MultiplyBasics), {"×3", "÷1"}},
        {"×3", "Multiply basics 3", typeid(MultiplyBasics), {"×4"}},
        {"×4", "Multiply basics 4", typeid(MultiplyBasics), {"÷4"}},
        {"÷1", "Division basics 1", typeid(DivisionBasics), {"÷2"}},
        {"÷2", "Division basics 2", typeid(DivisionBasics), {"÷3"}},
        {"÷3", "Division basics 3", typeid(DivisionBasics), {"÷4"}},
        {"÷4", "Division basics 4", typeid(DivisionBasics), {"+#"}},
    };
    return rows;
}

TEST(LevelsData, CatalogueOrderIdsNamesKindsAndGraph) {
    const LevelsData::LevelList& levels = LevelsData::GetAllLevels();
    // Fatal, since the loop uses one index for both lists.
    ASSERT_EQ(levels.size(), Catalogue().size());
    for (size_t i = 0; i < levels.size(); ++i) {
        const CatalogueRow& row = Catalogue()[i];
        const LevelDef& level = *levels[i];
        SCOPED_TRACE(std::string("level ") + row.id);
        EXPECT_EQ(level.levelId, row.id);
        EXPECT_EQ(level.name, row.name);
        // typeid sees through the reference to the object's actual class, and the match is exact:
        // a class derived from the expected one would fail.
        EXPECT_EQ(typeid(level), row.kind);
        EXPECT_EQ(level.winsRequired, 1);
        EXPECT_FALSE(level.scene.has_value());
        // Only "+#+" has no successors. Its list must be absent altogether; one that is present
        // but empty fails.
        if (row.next.empty()) {
            EXPECT_FALSE(level.nextLevels.has_value());
            continue;
        }
        ASSERT_TRUE(level.nextLevels.has_value());
        std::vector<std::string> next;
        for (const LevelDef* nextLevel : *level.nextLevels) {
            // The very catalogue objects, not copies.
            EXPECT_EQ(nextLevel, LevelsData::GetLevelById(nextLevel->levelId));
            next.push_back(nextLevel->levelId);
        }
        // Compares the order of the successors as well as the set.
        EXPECT_EQ(next, row.next);
    }
}

// Gathers every level that some other one leads to; whatever is left over has no predecessor and
// is open from the start. Comparing two truth values fails both ways: when another level is left
// over, and when something leads to "+1".
TEST(LevelsData, OnlyTheFirstLevelIsUnlockedByNone) {
    std::set<const LevelDef*> listed;
    for (const auto& level : LevelsData::GetAllLevels()) {
        if (level->nextLevels) {
            listed.insert(level->nextLevels->begin(), level->nextLevels->end());
        }
    }
    for (const auto& level : LevelsData::GetAllLevels()) {
        EXPECT_EQ(listed.count(level.get()) == 0, level->levelId == "+1") << level->levelId;
    }
}

// Compares addresses, because links and currentLevel are pointers into this list; a list rebuilt
// at each call would break them.
TEST(LevelsData, GetAllLevelsIsOneListBuiltOnce) {
    const LevelsData::LevelList* first = &LevelsData::GetAllLevels();
    EXPECT_EQ(&LevelsData::GetAllLevels(), first);
    EXPECT_EQ(LevelsData::GetLevelById("+1"), first->front().get());
}

// The misses are near ones: a space before or after, the letter x or an asterisk for ×, a slash
// for ÷, a number past the last level, and "++", which merely begins like "++1". No trimming or
// prefix match may find them.
TEST(LevelsData, GetLevelByIdComparesExactly) {
    struct Lookup {
        const char* id;
        bool found;
    };
    const Lookup lookups[] = {
        {"+1", true},    {"+10", true},  {"×1", true},   {"÷4", true},  {"+ +1", true},
        {"-|-", true},   {"+#+", true},  {"+11", false}, {"x1", false}, {"*1", false},
        {"/1", false},   {"+1 ", false}, {" +1", false}, {"", false},   {"++1 ", false},
        {"+ +2", false}, {"++", false},
    };
    for (const Lookup& lookup : lookups) {
        const LevelDef* level = LevelsData::GetLevelById(lookup.id);
        EXPECT_EQ(level != nullptr, lookup.found) << "id \"" << lookup.id << "\"";
        if (level != nullptr) {
            EXPECT_EQ(level->levelId, lookup.id);
        }
    }
}

TEST(LevelsData, GenerateLevelsDataBuildsAnIndependentCatalogue) {
    const LevelsData::LevelList copy = LevelsData::GenerateLevelsData();
    ASSERT_EQ(copy.size(), LevelsData::GetAllLevels().size());
    // The addresses of the new list's levels, which the list itself owns. A link that led into the
    // shared catalogue would not be found among them.
    std::set<const LevelDef*> own;
    for (const auto& level : copy) {
        own.insert(level.get());
    }
    for (const auto& level : copy) {
        EXPECT_NE(level.get(), LevelsData::GetLevelById(level->levelId));
        if (level->nextLevels) {
            for (const LevelDef* next : *level->nextLevels) {
                EXPECT_EQ(own.count(next), 1u) << level->levelId << " -> " << next->levelId;
            }
        }
    }
}

// Where an equation begins on the grid and which way it runs.
struct Placement {
    int x;
    int y;
    Orientation orientation;
};

// Covers each class of the catalogue at least once. The basic additions come twice to show the
// range growing with the level's number: "+1" draws from 2 to 4 and "+10" from 20 to 40, twice and
// four times the number.
TEST(LevelsData, LayoutsAndTemplatesOfEveryKind) {
    constexpr Orientation H = Orientation::HORIZONTAL;
    constexpr Orientation V = Orientation::VERTICAL;
    struct LayoutRow {
        const char* id;
        std::vector<Placement> placements;
        std::vector<std::string> templates;  // of every equation
        // The range of each variable, both ends given. x has none in these rows, as it follows
        // from the others. Only an equation's first template is checked for its ranges.
        MathDef::VariablesDefinitions firstTemplateVariables;
    };
    // The crossing layouts work because numbers sit on even cells, counting one cell for each
    // number or sign. In "-|-" the row starts at (0,2) and the column at (2,0), so they meet at
    // (2,2), the third cell and so the b of both. In "+#" three rows and three columns, two cells
    // apart, share nine numbers; "+#+" has four of each and shares sixteen.
    const LayoutRow rows[] = {
        {"+1", {{0, 0, H}}, {"a+b=x"}, {{"a", {2, 4}}, {"b", {2, 4}}}},
        {"+10", {{0, 0, H}}, {"a+b=x"}, {{"a", {20, 40}}, {"b", {20, 40}}}},
        {"-4", {{0, 0, H}}, {"x-a=b"}, {{"a", {8, 16}}, {"b", {1, 16}}}},
        {"×4", {{0, 0, H}}, {"a*b=x"}, {{"a", {8, 16}}, {"b", {1, 16}}}},
        {"÷2", {{0, 0, H}}, {"x/a=b"}, {{"a", {4, 8}}, {"b", {1, 8}}}},
        {"++2", {{0, 0, H}}, {"a+b+c=x"}, {{"a", {4, 8}}, {"b", {4, 8}}, {"c", {4, 8}}}},
        {"+-3",
         {{0, 0, H}},
         {"x-a+b=c", "x-a=b+c"},
         {{"a", {6, 12}}, {"b", {1, 12}}, {"c", {6, 12}}}},
        {"+ +1", {{0, 0, H}, {0, 2, H}}, {"a+b=x"}, {{"a", {2, 4}}, {"b", {2, 4}}}},
        {"+++1", {{0, 0, H}, {0, 2, H}, {0, 4, H}}, {"a+b=x"}, {{"a", {2, 4}}, {"b", {2, 4}}}},
        {"-|-", {{0, 2, H}, {2, 0, V}}, {"a+b=x"}, {{"a", {1, 9}}, {"b", {1, 9}}}},
        {"+#",
         {{0, 0, H}, {0, 2, H}, {0, 0, V}, {2, 0, V}, {4, 0, V}, {0, 4, H}},
         {"a+b=x"},
         {{"a", {1, 9}}, {"b", {1, 9}}}},
        {"+#+",
         {{0, 0, H}, {0, 2, H}, {0, 4, H}, {0, 0, V}, {2, 0, V}, {4, 0, V}, {6, 0, V}, {0, 6, H}},
         {"a+b=c+x"},
         {{"a", {1, 9}}, {"b", {1, 9}}, {"c", {1, 9}}}},
    };
    // Kept across all rows, so a template shared between two levels is caught as well as one
    // shared within a level.
    std::set<const MathDef*> allTemplates;
    for (const LayoutRow& row : rows) {
        SCOPED_TRACE(std::string("level ") + row.id);
        const LevelDef* level = LevelsData::GetLevelById(row.id);
        ASSERT_NE(level, nullptr);
        ASSERT_EQ(level->equations.size(), row.placements.size());
        for (size_t i = 0; i < row.placements.size(); ++i) {
            const EquationDef& equation = level->equations[i];
            // The extra parentheses keep the preprocessor from splitting the macro's argument at
            // the comma inside the braces.
            EXPECT_EQ(equation.position, (GridCell{row.placements[i].x, row.placements[i].y}));
            EXPECT_EQ(equation.orientation, row.placements[i].orientation);
            EXPECT_EQ(equation.pivot, 0);
            std::vector<std::string> templates;
            for (const auto& mathDef : equation.mathDefs) {
                templates.push_back(mathDef->template_);
                // Every equation owns its own template objects.
                EXPECT_TRUE(allTemplates.insert(mathDef.get()).second);
            }
            // Order counts here: the ranges below are those of the first template.
            EXPECT_EQ(templates, row.templates);
            EXPECT_EQ(equation.mathDefs[0]->variablesDefinitions, row.firstTemplateVariables);
        }
    }
}

}  // namespace
}  // namespace sumcross
