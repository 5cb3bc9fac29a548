// What the puzzle board says to a screen reader, played on the real scene of the cross level
// (a row and a column through one shared cell): the level on entry, the keyboard cursor's cell
// with every equation through it, each placement, each equation as it turns true, the win;
// and nothing for the board being laid out at entry.
#include "board/BoardWords.h"

#include <gtest/gtest.h>

#include "PuzzleFixture.h"
#include "platform/core/ScreenReader.h"

using namespace sumcross;

namespace {

class BoardWordsTest : public testsupport::PuzzleFixture {
protected:
    void SetUp() override {
        PuzzleFixture::SetUp();
        platform::ScreenReader::SetListener([this](const std::string& w) { words.push_back(w); });
    }
    void TearDown() override {
        platform::ScreenReader::SetListener(nullptr);
        PuzzleFixture::TearDown();
    }
    /// The words said since the last call.
    std::vector<std::string> Said() { return std::exchange(words, {}); }

    std::vector<std::string> words;
};

TEST_F(BoardWordsTest, TheSymbolsInWords) {
    const std::pair<char, const char*> cases[] = {{'7', "7"},          {'+', "plus"},
                                                  {'-', "minus"},      {'*', "times"},
                                                  {'/', "divided by"}, {'=', "equals"}};
    for (const auto& [symbol, spoken] : cases) {
        EXPECT_EQ(BoardWords::SymbolWords(symbol), spoken) << symbol;
    }
}

TEST_F(BoardWordsTest, AKeyboardPlayerHearsTheCursorThePlacementsTheTrueEquationsAndTheWin) {
    StartLevel("-|-", std::vector<std::string>{"2+7=9", "1+7=8"});
    ASSERT_EQ(Said(), std::vector<std::string>{
                          "Level Addition cross: 2 equations to fill. Arrow keys move the cursor "
                          "over the cells; type a digit or sign to place its tile."});

    // The first empty cell in reading order is the column's top.
    Keys(platform::Key::Right);
    EXPECT_EQ(Said(), std::vector<std::string>{"column 1: blank blank blank blank blank"});
    Type("1");
    Idle(30);
    EXPECT_EQ(Said(), std::vector<std::string>{"1 placed. column 1: 1 blank blank blank blank"});

    // The placement stepped the cursor down; the next step is the shared cell, which reads both
    // of its equations.
    Keys(platform::Key::Down);
    EXPECT_EQ(Said(), std::vector<std::string>{"row 1: blank blank blank blank blank; column 1: 1 "
                                               "blank blank blank blank"});

    Fill(0, "2+7=9");
    std::vector<std::string> said = Said();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said[said.size() - 2], "9 placed. row 1: 2 plus 7 equals 9");
    EXPECT_EQ(said.back(), "row 1 is true: 2 plus 7 equals 9");

    Fill(1, "1+7=8");
    said = Said();
    ASSERT_GE(said.size(), 3u);
    EXPECT_EQ(said[said.size() - 2], "column 1 is true: 1 plus 7 equals 8");
    EXPECT_EQ(said.back(), "Solved! Every equation is true.");
    // "row 1" turned true once: it is not said again while it stays true.
    EXPECT_EQ(std::count(said.begin(), said.end(), "row 1 is true: 2 plus 7 equals 9"), 0);
}

}  // namespace
