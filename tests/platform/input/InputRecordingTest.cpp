// Recording the input the game gets and playing it back: a recording reads back as exactly the
// input that was recorded, hand-written files work without frame lines, and a broken file is
// refused with its line number.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "../EngineTestSupport.h"
#include "TempDir.h"
#include "platform/core/Screen.h"
#include "platform/input/InputRecorder.h"
#include "platform/input/InputReplay.h"

namespace {

using platform::InputFrame;
using platform::InputRecorder;
using platform::InputReplay;
using testsupport::PointerAt;

// Holds what the recording tests share: a temporary directory for their files, and a way to write
// one and read one back. The tests change the size and density of the screen, which is set through
// a static call and outlives the test, so TearDown puts back 540x960 at density 1.
class InputRecordingTest : public ::testing::Test {
protected:
    void TearDown() override { platform::Screen::Set(540, 960, 1); }

    // The stream is a temporary, so it is flushed and closed at the end of that statement, before
    // the path is returned. The file name is fixed: a second call in the same test replaces the
    // earlier text.
    std::filesystem::path Write(const std::string& text) {
        const std::filesystem::path file = dir.path() / "input.jsonl";
        std::ofstream(file) << text;
        return file;
    }
    // Returns the whole file, line ends included, so a test can compare the exact text. A file
    // that can't be opened gives an empty string.
    std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testsupport::TempDir dir;
};

// A frame with the back key alone. It leaves the pointer flags at their defaults, so the round
// trip below doesn't compare its position.
InputFrame Back() {
    InputFrame frame;
    frame.backWentDown = true;
    return frame;
}

TEST_F(InputRecordingTest, ARecordingReadsBackAsTheSameInputAndFrameTimes) {
    // A drag with positions that are not whole points, a tap inside one frame, a release and
    // press again inside one frame, the back key while held, and frames of varied length.
    const std::vector<InputFrame> script = {
        {},
        PointerAt({100.25f, 900.1f}, true, true, false),
        PointerAt({101.7f, 899.33f}, false, true, false),
        PointerAt({101.7f, 899.33f}, false, true, false),
        PointerAt({300.0f, 0.3f}, false, false, true),
        PointerAt({12.5f, 17.75f}, true, false, true),
        PointerAt({40.0f, 41.0f}, true, true, false),
        PointerAt({40.0f, 41.0f}, true, true, true),
        [] {
            // The back key goes down while the pointer is held, so one frame has to carry both
            // without either hiding the other.
            InputFrame f = PointerAt({44.0f, 45.5f}, false, true, false);
            f.backWentDown = true;
            return f;
        }(),
        PointerAt({0.0f, 959.999f}, false, false, true),
        Back(),
    };
    // Six times for eleven frames, used in turn: frame 7 starts again at 1/60. The zero and the
    // very small values show that a time isn't rounded or dropped on its way through text.
    const std::vector<float> seconds = {1.0f / 60, 0.1f, 0.0123456f, 1e-7f, 0.0f, 1.0f / 30};
    struct Case {
        int width, height;
        float density;
    };
    // The file is in window points, so at density 2 positions are scaled on the way out and back
    // in. Both cases must still return the same floats.
    for (const Case c : {Case{540, 960, 1.0f}, Case{1080, 1920, 2.0f}}) {
        SCOPED_TRACE("density " + std::to_string(c.density));
        platform::Screen::Set(c.width, c.height, c.density);
        const std::filesystem::path file = dir.path() / "recorded.jsonl";
        {
            // The recorder lives in its own block, so it is destroyed before the file is loaded.
            auto recorder = InputRecorder::Open(file);
            ASSERT_TRUE(recorder) << recorder.error();
            for (size_t i = 0; i < script.size(); ++i) {
                // Frames are numbered from 1 while the script is indexed from 0, so script[0] is
                // recorded as frame 1 and the last entry as frame 11.
                recorder->Record(static_cast<int>(i) + 1, seconds[i % seconds.size()], script[i]);
            }
        }
        auto replay = InputReplay::Load(file);
        ASSERT_TRUE(replay) << replay.error() << "\n" << Read(file);
        EXPECT_EQ(replay->LastFrame(), static_cast<int>(script.size()));
        for (size_t i = 0; i < script.size(); ++i) {
            const int frame = static_cast<int>(i) + 1;
            SCOPED_TRACE("frame " + std::to_string(frame));
            const InputFrame got = replay->Frame(frame);
            const InputFrame& want = script[i];
            EXPECT_EQ(got.pointerWentDown, want.pointerWentDown);
            EXPECT_EQ(got.pointerHeld, want.pointerHeld);
            EXPECT_EQ(got.pointerWentUp, want.pointerWentUp);
            EXPECT_EQ(got.backWentDown, want.backWentDown);
            // A position means something only when the pointer did something in that frame. The
            // empty frame and the lone back key are therefore compared by their flags alone.
            if (want.pointerWentDown || want.pointerHeld || want.pointerWentUp) {
                EXPECT_EQ(got.pointerPosition, want.pointerPosition);  // to the last bit
            }
            // Compared exactly, with no tolerance. A frame that lost its time would come back as
            // nullopt and fail here too.
            EXPECT_EQ(replay->FrameSeconds(frame), seconds[i % seconds.size()]);
        }
    }
}

TEST_F(InputRecordingTest, LinesSayWhatHappenedInWindowPoints) {
    // At density 2 the pixel position (540, 720) is written as x = 540 / 2 = 270 and y = (1920 -
    // 720) / 2 = 600. The file counts y from the top, the game from the bottom.
    platform::Screen::Set(1080, 1920, 2.0f);
    const std::filesystem::path file = dir.path() / "recorded.jsonl";
    {
        auto recorder = InputRecorder::Open(file);
        ASSERT_TRUE(recorder);
        recorder->Record(1, 1.0f / 60, PointerAt({540.0f, 720.0f}, true, true, false));
        // The pointer is held at the same place as in frame 1, so the expected text has no move
        // line for frame 2, just the resize. The new size goes from pixels to points as well:
        // 720x1280 becomes 360x640.
        InputFrame resized = PointerAt({540.0f, 720.0f}, false, true, false);
        resized.resizedTo = {720, 1280};
        recorder->Record(2, 1.0f / 60, resized);
        // One frame with several kinds of input fixes the order of its lines: pointer, back key,
        // other keys, typed text. The back key is written as the key "escape".
        InputFrame release = PointerAt({540.0f, 720.0f}, false, false, true);
        release.backWentDown = true;
        release.PressKey(platform::Key::Left);
        release.PressKey(platform::Key::Undo);
        release.typed = "7+";
        recorder->Record(3, 0.05f, release);
    }
    // The whole text is compared, so a change to field order, number format or line order fails
    // here. The time 1/60 is written with enough digits to read back as the same float.
    EXPECT_EQ(Read(file),
              "{\"frame\":1,\"type\":\"frame\",\"dt\":0.016666668}\n"
              "{\"frame\":1,\"type\":\"down\",\"x\":270.0,\"y\":600.0}\n"
              "{\"frame\":2,\"type\":\"frame\",\"dt\":0.016666668}\n"
              "{\"frame\":2,\"type\":\"resize\",\"w\":360.0,\"h\":640.0}\n"
              "{\"frame\":3,\"type\":\"frame\",\"dt\":0.05}\n"
              "{\"frame\":3,\"type\":\"up\",\"x\":270.0,\"y\":600.0}\n"
              "{\"frame\":3,\"type\":\"key\",\"key\":\"escape\"}\n"
              "{\"frame\":3,\"type\":\"key\",\"key\":\"left\"}\n"
              "{\"frame\":3,\"type\":\"key\",\"key\":\"undo\"}\n"
              "{\"frame\":3,\"type\":\"text\",\"text\":\"7+\"}\n");
    auto replay = InputReplay::Load(file);
    ASSERT_TRUE(replay) << replay.error();
    // A frame without a resize line gives nullopt, not a zero size.
    EXPECT_EQ(replay->ResizeInPoints(1), std::nullopt);
    EXPECT_EQ(replay->ResizeInPoints(2), glm::dvec2(360, 640));
    const InputFrame back = replay->Frame(3);
    EXPECT_TRUE(back.backWentDown);
    // Keys are bits that combine in one mask. Escape comes back through backWentDown and must not
    // add a bit here.
    EXPECT_EQ(back.keysWentDown, static_cast<std::uint32_t>(platform::Key::Left) |
                                     static_cast<std::uint32_t>(platform::Key::Undo));
    EXPECT_EQ(back.typed, "7+");
}

TEST_F(InputRecordingTest, AHandWrittenFileNeedsNoFrameLinesNorOrder) {
    // At density 1 points equal pixels, so the expected positions differ from the file just by the
    // flip of y, 960 - y.
    platform::Screen::Set(540, 960, 1.0f);
    auto replay =
        InputReplay::Load(Write("{\"frame\":5,\"type\":\"up\",\"x\":30,\"y\":40}\n"
                                "\n"
                                "{\"frame\":3,\"type\":\"down\",\"x\":10,\"y\":20}\n"
                                "{\"frame\":3,\"type\":\"move\",\"x\":11,\"y\":21}\n"
                                "{\"frame\":4,\"type\":\"key\",\"key\":\"escape\"}\n"));
    ASSERT_TRUE(replay) << replay.error();
    EXPECT_EQ(replay->LastFrame(), 5);
    // With no frame lines there are no recorded times, and the replay says so with nullopt instead
    // of making one up.
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(replay->FrameSeconds(frame), std::nullopt);
    }
    EXPECT_FALSE(replay->Frame(1).pointerHeld);
    EXPECT_FALSE(replay->Frame(2).pointerHeld);
    // Frame 3 has a down at (10, 20) and then a move to (11, 21). It still reports the press, but
    // with the later position, whose y is 960 - 21 = 939.
    const InputFrame down = replay->Frame(3);
    EXPECT_TRUE(down.pointerWentDown && down.pointerHeld);
    EXPECT_EQ(down.pointerPosition, glm::vec2(11, 960 - 21));  // the frame's last position
    // Frame 4 has just a key line. The held state and the position carry over from frame 3, and
    // the press itself must not be reported again.
    const InputFrame held = replay->Frame(4);
    EXPECT_TRUE(held.pointerHeld && held.backWentDown && !held.pointerWentDown);
    EXPECT_EQ(held.pointerPosition, glm::vec2(11, 960 - 21));
    const InputFrame up = replay->Frame(5);
    EXPECT_TRUE(up.pointerWentUp && !up.pointerHeld);
    EXPECT_EQ(up.pointerPosition, glm::vec2(30, 960 - 40));
    // Past its end the replay leaves the pointer alone.
    EXPECT_FALSE(replay->Frame(6).pointerHeld || replay->Frame(6).pointerWentUp);
}

TEST_F(InputRecordingTest, BrokenFilesAreRefusedNamingTheLine) {
    struct Case {
        // The bad line, which the loop puts second in the file, after a good one. That is why the
        // expected messages say ":2:".
        const char* text;
        // A part of the error that must appear, not the whole message, so the rest of its wording
        // can change freely.
        const char* mentions;
    };
    const std::string ok = "{\"frame\":1,\"type\":\"frame\",\"dt\":0.02}\n";
    for (const Case c : {
             // The cases go from text that isn't an object, through a bad frame number or type, to
             // fields that are absent, of the wrong kind or out of range. The frame 99999999999 is
             // a whole number but doesn't fit a 32-bit int.
             Case{"{\"frame\":1,\"type\":\"down\",\"x\":1", ":2: not a JSON object"},
             Case{"[1,2]", ":2: not a JSON object"},
             Case{"{\"type\":\"up\",\"x\":1,\"y\":2}", ":2: \"frame\""},
             Case{"{\"frame\":0,\"type\":\"up\",\"x\":1,\"y\":2}", ":2: \"frame\""},
             Case{"{\"frame\":2.5,\"type\":\"up\",\"x\":1,\"y\":2}", ":2: \"frame\""},
             Case{"{\"frame\":99999999999,\"type\":\"up\",\"x\":1,\"y\":2}", ":2: \"frame\""},
             Case{"{\"frame\":2,\"type\":\"tap\",\"x\":1,\"y\":2}", ":2: \"type\""},
             Case{"{\"frame\":2,\"type\":\"down\",\"x\":1}", ":2: a pointer event"},
             Case{"{\"frame\":2,\"type\":\"move\",\"x\":\"1\",\"y\":2}", ":2: a pointer event"},
             Case{"{\"frame\":2,\"type\":\"key\",\"key\":\"home\"}", ":2: \"key\" must be"},
             Case{"{\"frame\":2,\"type\":\"text\",\"text\":7}", ":2: a text event"},
             Case{"{\"frame\":2,\"type\":\"frame\",\"dt\":-1}", ":2: \"dt\""},
             Case{"{\"frame\":2,\"type\":\"frame\"}", ":2: \"dt\""},
             Case{"{\"frame\":2,\"type\":\"resize\",\"w\":360}", ":2: a resize"},
             Case{"{\"frame\":2,\"type\":\"resize\",\"w\":0,\"h\":640}", ":2: a resize"},
             Case{"{\"frame\":2,\"type\":\"resize\",\"w\":360,\"h\":1e9}", ":2: a resize"},
         }) {
        const auto replay = InputReplay::Load(Write(ok + c.text + "\n"));
        ASSERT_FALSE(replay) << c.text;
        EXPECT_NE(replay.error().find(c.mentions), std::string::npos) << replay.error();
        EXPECT_NE(replay.error().find("input.jsonl"), std::string::npos) << replay.error();
    }
    EXPECT_FALSE(InputReplay::Load(dir.path() / "missing.jsonl"));
    // Open fails when the parent directory doesn't exist; it doesn't create one.
    EXPECT_FALSE(InputRecorder::Open(dir.path() / "missing" / "out.jsonl"));
}

}  // namespace
