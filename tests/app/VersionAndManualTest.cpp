// What a packaged game tells about itself: its version, and a manual page that keeps up with
// the command line's tables.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../RunSumcross.h"
#include "app/Commands.h"
#include "app/GameOptions.h"

namespace sumcross {
namespace {

using testsupport::ProcessRun;
using testsupport::RunSumcross;

TEST(Version, PrintsTheProjectVersionAndNothingElse) {
    const ProcessRun run = RunSumcross("--version");
    ASSERT_EQ(run.status, 0) << run.output;
    // The git description is there only when the build came from a checkout.
    EXPECT_TRUE(std::regex_match(
        run.output, std::regex(R"(sumcross [0-9]+\.[0-9]+\.[0-9]+( \(git [^()\s]+\))?\n)")))
        << run.output;

    const ProcessRun withValue = RunSumcross("--version=2");
    EXPECT_EQ(withValue.status, 2);
    EXPECT_NE(withValue.output.find("--version takes no value"), std::string::npos)
        << withValue.output;
}

#ifndef SUMCROSS_MAN_PAGE
#define SUMCROSS_MAN_PAGE ""  // a build without packaging/ has no manual page
#endif

/// The manual page's text as a reader sees the option names: roff writes '-' as "\-".
std::string ManualPageText() {
    std::ifstream in(SUMCROSS_MAN_PAGE);
    std::stringstream text;
    text << in.rdbuf();
    return std::regex_replace(text.str(), std::regex(R"(\\-)"), "-");
}

TEST(ManualPage, NamesEveryCommandAndOptionOfTheTables) {
    if (std::string(SUMCROSS_MAN_PAGE).empty()) {
        GTEST_SKIP() << "built without the packaging files";
    }
    const std::string page = ManualPageText();
    ASSERT_FALSE(page.empty()) << "cannot read " << SUMCROSS_MAN_PAGE;

    // The tables that read the command line and print --help.
    std::set<std::string> names;
    for (const OptionEntry<GameOptions>& option : GAME_OPTIONS) {
        names.insert(std::string(option.spec.name));
        if (!option.spec.alias.empty()) {
            names.insert(std::string(option.spec.alias));
        }
    }
    for (const Command& command : COMMANDS) {
        names.insert(std::string(command.name));
        for (const OptionSpec& option : command.options) {
            names.insert(std::string(option.name));
        }
    }
    for (const std::string& name : names) {
        // As a word: "--frames" must not be found inside "--framesx".
        EXPECT_TRUE(std::regex_search(page, std::regex("(^|[^a-z-])" + name + "($|[^a-z-])")))
            << "sumcross.6 does not mention " << name;
    }
}

}  // namespace
}  // namespace sumcross
