// `sumcross solve [BOARD...]`: counts and rates boards given as JSON lines (as generate prints
// them) on standard input, or as arguments. Every line gets one line back, in order; a line
// that is no board gets an error line naming it, and the lines after it go on.
#include <cstdio>
#include <string>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Commands.h"
#include "game/graded/BoardGrid.h"
#include "game/graded/GradedBoard.h"
#include "game/graded/Solver.h"
#include "game/graded/TierBands.h"

namespace sumcross {

namespace {

// The longest line read; the rest of a longer one is skipped and the line refused.
constexpr size_t MAX_LINE = 16384;

// The answer to one line: a count line, or an error line.
std::string Answer(int64_t lineNumber, const std::string& line) {
    const platform::Result<GradedBoard> board = ParseBoardJson(line);
    platform::Result<BoardGrid> grid = board ? BuildBoardGrid(board->equations)
                                             : platform::Result<BoardGrid>::Error(board.error());
    nlohmann::ordered_json answer;
    if (!grid) {
        answer["line"] = lineNumber;
        answer["error"] = "not a board: " + grid.error();
        return answer.dump();
    }
    const SolveResult result = Solve(*grid);
    answer["solutions"] = result.solutions;
    answer["capped"] = result.capped;
    answer["rating"] = result.rating;
    answer["tier"] = TierName(TierOfRating(result.rating));
    return answer.dump();
}

#ifndef __EMSCRIPTEN__
// Reads one line of at most MAX_LINE bytes into `line` (without its end); false at the end of
// the input. `tooLong` tells that more followed and was skipped.
bool ReadLine(std::FILE* input, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c = std::fgetc(input);
    if (c == EOF) {
        return false;
    }
    for (; c != EOF && c != '\n'; c = std::fgetc(input)) {
        if (line.size() < MAX_LINE) {
            line += static_cast<char>(c);
        } else {
            tooLong = true;
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return true;
}
#endif

}  // namespace

int RunSolveCommand(const CommandArgs& args) {
    const platform::Result<ParsedCommandLine> parsed = ParseCommandLine(args, {});
    if (!parsed) {
        std::fprintf(stderr, "sumcross solve: %s (see sumcross --help)\n", parsed.error().c_str());
        return EXIT_USAGE;
    }
    bool failed = false;
    int64_t lineNumber = 0;
    auto answer = [&](const std::string& line, bool tooLong) {
        ++lineNumber;
        if (tooLong) {
            nlohmann::ordered_json error;
            error["line"] = lineNumber;
            error["error"] = "longer than " + std::to_string(MAX_LINE) + " bytes";
            failed = true;
            std::puts(error.dump().c_str());
        } else {
            const std::string text = Answer(lineNumber, line);
            failed = failed || text.starts_with("{\"line\"");
            std::puts(text.c_str());
        }
        std::fflush(stdout);
    };
    const std::vector<std::string> boards = parsed->Positionals();
    if (!boards.empty()) {
        for (const std::string& board : boards) {
            answer(board, board.size() > MAX_LINE);
        }
        return failed ? 1 : 0;
    }
#ifdef __EMSCRIPTEN__
    // A page has no standard input to read (the runtime would ask with a dialog).
    std::fputs("sumcross solve: give the boards as arguments in the browser\n", stderr);
    return EXIT_USAGE;
#else
    std::string line;
    bool tooLong = false;
    while (ReadLine(stdin, line, tooLong)) {
        answer(line, tooLong);
    }
    return failed ? 1 : 0;
#endif
}

}  // namespace sumcross
