// Runs of the game binary that must repeat exactly: a recorded game replayed with the same seed
// ends on the same board, the same seed gives the same frames, another seed another board, and
// the seed a run chose for itself (logged) replays it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "../RunSumcross.h"
#include "TempDir.h"
#include "TestSeed.h"

namespace sumcross {
namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

nlohmann::json ReadJson(const std::filesystem::path& file) {
    return nlohmann::json::parse(ReadFile(file), nullptr, false);
}

class ReproducibleRun : public ::testing::Test {
protected:
    // One headless run in a fresh data directory of its own, so no stored board carries over.
    testsupport::ProcessRun Run(const std::string& name, const std::string& arguments) {
        return testsupport::RunSumcross("--headless --no-analytics --data-dir '" +
                                        (dir.path() / name).string() + "' " + arguments);
    }
    // Quoted for the shell.
    std::string File(const std::string& name) const {
        std::string quoted(1, '\'');
        quoted += (dir.path() / name).string();
        quoted += '\'';
        return quoted;
    }
    std::filesystem::path Path(const std::string& name) const { return dir.path() / name; }

    testsupport::TempDir dir;
};

// A short game (300 frames): the sanitizer build plays it three times.
TEST_F(ReproducibleRun, AReplayedGameEndsOnTheSameBoard) {
    const std::string seed = std::to_string(testsupport::TestSeed(5, "for the game"));
    const auto played =
        Run("played", "--autoplay --level '+1' --frames 300 --seed " + seed + " --record " +
                          File("game.jsonl") + " --dump-scene " + File("played.json"));
    ASSERT_EQ(played.status, 0) << played.output;
    const nlohmann::json board = ReadJson(Path("played.json"));
    ASSERT_TRUE(board.is_object()) << played.output;
    // The recorded game did something to replay: tiles were dragged into cells.
    int linked = 0;
    for (const auto& tile : board["tiles"]) {
        linked += tile["linkedCell"].is_null() ? 0 : 1;
    }
    ASSERT_GT(linked, 0) << board.dump();

    // No --frames: the replay's last frame ends the run.
    const auto replayed =
        Run("replayed", "--level '+1' --seed " + seed + " --replay " + File("game.jsonl") +
                            " --dump-scene " + File("replayed.json"));
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    const nlohmann::json again = ReadJson(Path("replayed.json"));
    EXPECT_EQ(again["frame"], 300);
    EXPECT_EQ(again["tiles"], board["tiles"]);
    EXPECT_EQ(again["cells"], board["cells"]);
    // Everything else too (same objects, same places), but the wall's clock.
    nlohmann::json sameClock = again;
    sameClock["realTime"] = board["realTime"];
    EXPECT_EQ(sameClock, board);

    // The same input on another seed's board does not end the same way.
    const auto other =
        Run("other", "--level '+1' --seed " + std::to_string(std::stoull(seed) + 1) + " --replay " +
                         File("game.jsonl") + " --dump-scene " + File("other.json"));
    ASSERT_EQ(other.status, 0) << other.output;
    EXPECT_NE(ReadJson(Path("other.json"))["tiles"], board["tiles"]);
}

TEST_F(ReproducibleRun, TheSameSeedGivesTheSameFramesAnotherSeedAnotherBoard) {
    const uint64_t seed = testsupport::TestSeed(42, "for the game");
    const auto shot = [&](const std::string& name, uint64_t s) {
        const auto run =
            Run(name, "--level '+2' --frames 30 --seed " + std::to_string(s) + " --screenshot " +
                          File(name + ".png") + " --dump-scene " + File(name + ".json"));
        EXPECT_EQ(run.status, 0) << run.output;
        return ReadFile(Path(name + ".png"));
    };
    const std::string first = shot("first", seed);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(first == shot("second", seed)) << "same seed, different screenshots";
    EXPECT_FALSE(first == shot("third", seed + 1)) << "another seed, the same screenshot";
    EXPECT_NE(ReadJson(Path("third.json"))["tiles"], ReadJson(Path("first.json"))["tiles"]);
}

TEST_F(ReproducibleRun, TheLoggedSeedOfARunReplaysIt) {
    const auto chosen = Run("chosen", "--level '+2' --frames 10 --screenshot " + File("a.png"));
    ASSERT_EQ(chosen.status, 0) << chosen.output;
    std::smatch match;
    ASSERT_TRUE(std::regex_search(
        chosen.output, match, std::regex(R"(\[info\] Random seed (\d+) \(--seed (\d+) replays)")))
        << chosen.output;
    EXPECT_EQ(match[1], match[2]);
    const auto again = Run("again", "--level '+2' --frames 10 --seed " + match[1].str() +
                                        " --screenshot " + File("b.png"));
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(again.output.find("Random seed"), std::string::npos) << "a given seed is not logged";
    EXPECT_TRUE(ReadFile(Path("a.png")) == ReadFile(Path("b.png")));
}

TEST_F(ReproducibleRun, UnreadableRecordingsAreRefusedBeforeTheGameStarts) {
    std::ofstream(Path("broken.jsonl"))
        << "{\"frame\":1,\"type\":\"frame\",\"dt\":0.02}\nnot json\n";
    // Far outside any window: bounded like a resize, never converted to pixels.
    std::ofstream(Path("wild.jsonl")) << "{\"frame\":1,\"type\":\"down\",\"x\":3e38,\"y\":10}\n";
    struct Case {
        std::string arguments;
        const char* mentions;
    };
    std::filesystem::create_directories(Path("a-directory"));
    ASSERT_EQ(::mkfifo(Path("a-fifo").c_str(), 0644), 0);
    for (const Case& c :
         {Case{"--replay " + File("missing.jsonl"), "missing.jsonl"},
          Case{"--replay " + File("broken.jsonl"), "broken.jsonl\":2: not a JSON object"},
          // Neither is read as an empty recording, nor waited on.
          Case{"--replay " + File("a-directory"), "a-directory\" (a directory)"},
          Case{"--replay " + File("a-fifo"), "a-fifo\" (not a regular file)"},
          Case{"--replay " + File("wild.jsonl"), "wild.jsonl\":1: a pointer event needs"},
          Case{"--record " + File("no/such/dir/out.jsonl"), "--record"},
          Case{"--dump-scene ''", "--dump-scene needs a value"}}) {
        const auto run = Run("refused", "--frames 1 " + c.arguments);
        EXPECT_EQ(run.status, 2) << c.arguments << "\n" << run.output;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << run.output;
    }
}

}  // namespace
}  // namespace sumcross
