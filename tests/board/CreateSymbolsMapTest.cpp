/*
 * Builds symbol maps straight from a level definition and equation strings, with no scene, and
 * looks up cells by column and row to see where crossing and longer equations put their
 * characters.
 */
#include <gtest/gtest.h>

#include "board/MathLoader.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"

using namespace sumcross;

TEST(CreateSymbolsMap, CrossingCellKeepsTheEarlierEquationsCharacterAndAppearsOnce) {
    const LevelDef& cross = *LevelsData::GetLevelById("-|-");  // (0,2) across, (2,0) down
    const SymbolMap map = MathLoader::CreateSymbolsMap(cross, {"1+2=3", "9+8=17"});
    // The down equation's third character, 8, falls on {2, 2} as well and is dropped, leaving ten
    // cells.
    EXPECT_EQ(map.Size(), 5u + 6u - 1u);
    EXPECT_EQ(map.Get({2, 2}), '2') << "the across equation came first";
    EXPECT_EQ(map.Get({2, 5}), '7');
    EXPECT_EQ(map.Get({4, 2}), '3');
}

TEST(CreateSymbolsMap, TwoDigitResultExtendsTheRow) {
    const LevelDef& crossword = *LevelsData::GetLevelById("+#");
    const SymbolMap map = MathLoader::CreateSymbolsMap(
        crossword, {"8+4=12", "2+9=11", "8+2=10", "4+9=13", "1+1=2", "1+1=2"});
    EXPECT_EQ(map.Get({4, 0}), '1');
    EXPECT_EQ(map.Get({5, 0}), '2');
    EXPECT_EQ(map.Get({0, 4}), '1');
}
