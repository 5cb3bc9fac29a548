// The stored board of a level as the game reads it at entry: the first byte picks the level,
// the rest is the stored text, written into a real (in-memory) preference store. A board that
// is accepted must be one the player can win; log lines stay short.
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "game/LevelDef.h"
#include "game/LevelsData.h"
#include "game/SavedBoard.h"
#include "game/UserData.h"
#include "platform/eval/ExpressionEvaluator.h"
#include "platform/store/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        fuzzsupport::QuietBoundedLog();
        platform::PlayerPrefs::OpenInMemory();
        return true;
    }();
    (void)ready;
    if (size == 0) {
        return 0;
    }
    const auto& levels = sumcross::LevelsData::GetAllLevels();
    const sumcross::LevelDef& level = *levels[data[0] % levels.size()];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    sumcross::UserData::SetCurrentLevel(level.levelId);
    platform::PlayerPrefs::SetString(sumcross::UserData::SaveKey(level.levelId), text);

    const auto board = sumcross::SavedBoard::Load(level);
    if (board) {
        fuzzsupport::Require(board->size() == level.equations.size(), "a board of another size");
        fuzzsupport::Require(static_cast<bool>(sumcross::SavedBoard::Check(level, *board)),
                             "an accepted misfit");
        for (const std::string& equation : *board) {
            fuzzsupport::Require(platform::ExpressionEvaluator::Evaluate(equation).IsTrue(),
                                 "an accepted false equation");
        }
    }
    // The reader that the tests and the hint's history use must cope with it too.
    (void)sumcross::UserData::GetGameSave(level.levelId);
    return 0;
}
