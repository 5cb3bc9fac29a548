/*
 * Restores a mode board's tally from JSON text, adds frame time to the engine's tally during play,
 * and writes the tally back. Keep does nothing while mode_ is empty, so a level's time is counted
 * but not stored. It writes last_, a copy taken in Update, so the save in OnDestroy does not need
 * the engine.
 */
#include "board/PlayClock.h"

#include <nlohmann/json.hpp>

#include "game/ModeBoard.h"
#include "game/PlayedBoard.h"
#include "game/UserData.h"
#include "game/engine/GameEngine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace sumcross {

void PlayClock::Start() {
    const ModeBoard* mode = PlayedBoard::Mode();
    GameEngine* engine = GameEngine::Instance();
    if (mode == nullptr || engine == nullptr) {
        return;
    }
    mode_ = mode->mode.Name();
    boardId_ = FormatCivilDate(mode->date) + "/" + std::to_string(mode->seed);
    const std::string text = UserData::GetModeText(mode_, TALLY_PART);
    if (text.empty()) {
        return;
    }
    // With exceptions off, malformed text gives a discarded value, which is_object then rejects.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    const bool shaped = json.is_object() && json.contains("board") && json["board"].is_string() &&
                        json.contains("seconds") && json["seconds"].is_number() &&
                        json.contains("moves") && json["moves"].is_number_integer() &&
                        json.contains("hints") && json["hints"].is_number_integer();
    if (!shaped) {
        platform::LogWarning("Stored play time of the " + PlayedBoard::Description() +
                             " cannot be read; it starts from 0");
        return;
    }
    if (json["board"].get<std::string>() != boardId_) {
        return;  // kept for an earlier board
    }
    const double seconds = json["seconds"].get<double>();
    const int64_t moves = json["moves"].get<int64_t>();
    const int64_t hints = json["hints"].get<int64_t>();
    // The ranges are checked on the 64-bit values, before the casts narrow them to 32 bits.
    if (seconds >= 0 && seconds < 1e7 && moves >= 0 && moves < 1000000 && hints >= 0 &&
        hints < 1000000) {
        engine->tally = {seconds, static_cast<int32_t>(moves), static_cast<int32_t>(hints)};
        last_ = engine->tally;
        // Matched to the restored tally, so that the first Update does not write back what was
        // just read.
        keptMoves_ = last_.moves;
        keptHints_ = last_.hints;
    }
}

void PlayClock::Update() {
    GameEngine* engine = GameEngine::Instance();
    if (engine == nullptr) {
        return;
    }
    // After a win last_ stays frozen, and won_ keeps OnDestroy from storing the finished board's
    // tally.
    if (engine->GameState() == GameState::Win) {
        won_ = true;
        return;
    }
    if (engine->GameState() != GameState::Playing) {
        return;
    }
    engine->tally.seconds += platform::Time::DeltaTime();
    last_ = engine->tally;
    // The seconds change with the frames, so they do not trigger a write of their own; they are
    // stored along with the next move or hint.
    if (last_.moves != keptMoves_ || last_.hints != keptHints_) {
        Keep();
        keptMoves_ = last_.moves;
        keptHints_ = last_.hints;
    }
}

void PlayClock::OnDestroy() {
    if (!won_) {
        Keep();
    }
}

void PlayClock::Keep() const {
    if (mode_.empty()) {
        return;
    }
    nlohmann::ordered_json json;
    json["board"] = boardId_;
    json["seconds"] = last_.seconds;
    json["moves"] = last_.moves;
    json["hints"] = last_.hints;
    UserData::SetModeText(mode_, TALLY_PART, json.dump());
}

}  // namespace sumcross
