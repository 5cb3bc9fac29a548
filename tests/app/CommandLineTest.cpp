// The one command-line reader: a table of options reads a line into a record and prints its
// help. Cases that the game's own table does not show (positional entries, wrapping).
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameOptions.h"

namespace sumcross {
namespace {

// Parses short argument lists through a three-entry table into a Picked, then compares the filled
// record or the error text with what is expected. Read ties the table to ParseCommandLine; each
// entry's lambda writes one field and returns an empty string to accept the value or a message to
// refuse it. OptionsHelp takes the same table, so its texts decide the wrapping measured below.
// Two tests take GAME_OPTIONS instead, to check the game's own entries.
struct Picked {
    std::vector<std::string> files;
    std::string mode = "none";
    bool verbose = false;
};

using P = Picked;
using S = const std::string&;

// The entry with the empty name receives the positional arguments; the others match by name or,
// for --verbose, by the alias -v.
constexpr OptionEntry<Picked> TABLE[] = {
    {{"", OptionValue::Required, "FILE"},
     [](P& p, S v) {
         p.files.push_back(v);
         return std::string();
     }},
    {{"--mode", OptionValue::Inline, "[=MODE]", "How to go about it."},
     [](P& p, S v) {
         // A bare --mode arrives as an empty value and becomes "default", which stays distinct
         // from the "none" of a line without --mode.
         p.mode = v.empty() ? "default" : v;
         return v == "bad" ? std::string("--mode cannot be \"bad\"") : std::string();
     }},
    {{"--verbose", OptionValue::None, "",
      "Say a great deal about every single step on the way, so much that it takes more than one "
      "line to tell.",
      "-v"},
     [](P& p, S) {
         p.verbose = true;
         return std::string();
     }},
};

platform::Result<Picked> Read(std::vector<std::string> args) {
    return ParseCommandLine(args, std::span<const OptionEntry<Picked>>(TABLE));
}

TEST(CommandLineTable, AppliesEveryArgumentInOrder) {
    const auto picked = Read({"a.txt", "-v", "--mode", "b.txt", "--mode=fast"});
    ASSERT_TRUE(picked) << picked.error();
    // A bare "--mode" leaves the next argument to be a positional.
    EXPECT_EQ(picked->files, (std::vector<std::string>{"a.txt", "b.txt"}));
    // The bare --mode sets "default" first and --mode=fast then overwrites it, so "fast" shows
    // that a later argument wins.
    EXPECT_EQ(picked->mode, "fast");
    EXPECT_TRUE(picked->verbose);
}

TEST(CommandLineTable, RefusesWithTheFirstProblem) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // An empty message marks a line that must parse; the others must fail with exactly that text.
    const Case cases[] = {
        {{"--mode=bad"}, "--mode cannot be \"bad\""},
        {{"--verbose=yes"}, "--verbose takes no value"},
        {{"--quiet"}, "unknown option \"--quiet\""},
        {{"-q"}, ""},  // a single dash that is no alias is a positional, taken as a file
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const auto picked = Read(c.args);
        if (*c.message == '\0') {
            ASSERT_TRUE(picked);
            EXPECT_EQ(picked->files, (std::vector<std::string>{"-q"}));
        } else {
            ASSERT_FALSE(picked);
            EXPECT_EQ(picked.error(), c.message);
        }
    }
}

TEST(CommandLineTable, PositionalsAreRefusedWhereNoEntryTakesThem) {
    const auto game = ParseCommandLine({"--headless", "extra"}, GAME_OPTIONS);
    ASSERT_FALSE(game);
    // --headless is accepted first, so the error has to name the second argument.
    EXPECT_EQ(game.error(), "unexpected argument \"extra\"");
}

TEST(CommandLineTable, HelpWrapsWithinEightyColumnsAndLeavesPositionalsOut) {
    const std::string help = OptionsHelp(std::span<const OptionEntry<Picked>>(TABLE));
    EXPECT_EQ(help.find("FILE"), std::string::npos) << help;
    EXPECT_NE(help.find("  --mode[=MODE]\n      How to go about it.\n"), std::string::npos) << help;
    EXPECT_NE(help.find("  --verbose, -v\n      Say a great deal"), std::string::npos) << help;
    std::istringstream lines(help);
    int lineCount = 0;
    for (std::string line; std::getline(lines, line); ++lineCount) {
        EXPECT_LE(line.size(), 80u) << line;
    }
    // Two lines for --mode (name, help) and three for --verbose (name, then about 100 characters
    // of help split in two): 2 + 3 = 5.
    EXPECT_EQ(lineCount, 5);  // the long help takes two lines
}

TEST(CommandLineTable, GameOptionsHaveOneEntryPerNameAndHelpForEach) {
    std::set<std::string_view> names;
    for (const OptionEntry<GameOptions>& option : GAME_OPTIONS) {
        // insert() reports false in second when the name is already in the set.
        EXPECT_TRUE(names.insert(option.spec.name).second)
            << option.spec.name << " twice: the second entry is never reached";
        EXPECT_FALSE(option.spec.help.empty()) << option.spec.name;
    }
}

}  // namespace
}  // namespace sumcross
