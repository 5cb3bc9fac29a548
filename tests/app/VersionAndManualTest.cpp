// What a packaged game tells about itself: its version, and a manual page that keeps up with
// the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "../RunSumcross.h"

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

TEST(ManualPage, NamesEveryCommandAndOptionOfTheHelp) {
    if (std::string(SUMCROSS_MAN_PAGE).empty()) {
        GTEST_SKIP() << "built without the packaging files";
    }
    const ProcessRun help = RunSumcross("--help");
    ASSERT_EQ(help.status, 0) << help.output;
    const std::string page = ManualPageText();
    ASSERT_FALSE(page.empty()) << "cannot read " << SUMCROSS_MAN_PAGE;

    std::set<std::string> names;
    const std::regex option(R"(--[a-z][a-z-]*)");
    for (auto it = std::sregex_iterator(help.output.begin(), help.output.end(), option);
         it != std::sregex_iterator(); ++it) {
        names.insert(it->str());
    }
    // Commands are the first word of the lines indented by two spaces under "Commands:".
    const std::string commands = help.output.substr(0, help.output.find("Options"));
    const std::regex command(R"(\n  ([a-z]+)\b)");
    for (auto it = std::sregex_iterator(commands.begin(), commands.end(), command);
         it != std::sregex_iterator(); ++it) {
        names.insert((*it)[1].str());
    }
    ASSERT_GE(names.size(), 10u) << "the help's format changed: " << help.output;
    for (const std::string& name : names) {
        // As a word: "--frames" must not be found inside "--framesx".
        EXPECT_TRUE(std::regex_search(page, std::regex("(^|[^a-z-])" + name + "($|[^a-z-])")))
            << "sumcross.6 does not mention " << name;
    }
}

}  // namespace
}  // namespace sumcross
