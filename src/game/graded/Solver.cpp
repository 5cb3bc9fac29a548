// Contents: [Fractions] exact arithmetic as the evaluator does it; [Readings] the true readings
// of one equation within its cells' candidates; [Search] deductions, guesses and the count.
#include "game/graded/Solver.h"

#include <algorithm>
#include <bit>
#include <string>
#include <unordered_map>

#include "platform/eval/ExpressionEvaluator.h"

namespace sumcross {

namespace {

using Mask = uint16_t;

constexpr int32_t PLUS = 10;
constexpr int32_t MINUS = 11;
constexpr int32_t TIMES = 12;
constexpr int32_t DIVIDE = 13;
constexpr int32_t EQUALS = 14;
constexpr Mask DIGITS = 0x3FF;
constexpr int32_t MAX_LENGTH = 32;

constexpr Mask Bit(int32_t symbol) {
    return static_cast<Mask>(1u << symbol);
}

// ---- [Fractions] --------------------------------------------------------------------------

__extension__ typedef __int128 Wide;

struct Fraction {
    int64_t numerator = 0;
    int64_t denominator = 1;
    bool operator==(const Fraction&) const = default;
};

Wide Gcd(Wide a, Wide b) {
    a = a < 0 ? -a : a;
    b = b < 0 ? -b : b;
    while (b != 0) {
        const Wide r = a % b;
        a = b;
        b = r;
    }
    return a;
}

// False where the evaluator reports an evaluation error: a reduced value beyond 64 bits.
bool Reduce(Wide numerator, Wide denominator, Fraction& out) {
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    const Wide divisor = Gcd(numerator, denominator);
    if (divisor > 1) {
        numerator /= divisor;
        denominator /= divisor;
    }
    constexpr Wide LARGEST = INT64_MAX;
    if (numerator > LARGEST || numerator < -LARGEST || denominator > LARGEST) {
        return false;
    }
    out = {static_cast<int64_t>(numerator), static_cast<int64_t>(denominator)};
    return true;
}

// Whole numbers, the common case, skip the wide arithmetic.
bool Add(Fraction a, Fraction b, int32_t sign, Fraction& out) {
    if (a.denominator == 1 && b.denominator == 1) {
        int64_t sum = 0;
        const bool overflow = sign > 0 ? __builtin_add_overflow(a.numerator, b.numerator, &sum)
                                       : __builtin_sub_overflow(a.numerator, b.numerator, &sum);
        if (overflow || sum == INT64_MIN) {
            return false;
        }
        out = {sum, 1};
        return true;
    }
    return Reduce(Wide{a.numerator} * b.denominator + sign * (Wide{b.numerator} * a.denominator),
                  Wide{a.denominator} * b.denominator, out);
}

bool Multiply(Fraction a, Fraction b, Fraction& out) {
    if (a.denominator == 1 && b.denominator == 1) {
        int64_t product = 0;
        if (__builtin_mul_overflow(a.numerator, b.numerator, &product) || product == INT64_MIN) {
            return false;
        }
        out = {product, 1};
        return true;
    }
    return Reduce(Wide{a.numerator} * b.numerator, Wide{a.denominator} * b.denominator, out);
}

bool Divide(Fraction a, Fraction b, Fraction& out) {
    if (b.numerator == 0) {
        return false;
    }
    if (a.denominator == 1 && b.denominator == 1 && a.numerator % b.numerator == 0 &&
        !(a.numerator == INT64_MIN && b.numerator == -1)) {
        out = {a.numerator / b.numerator, 1};
        return true;
    }
    return Reduce(Wide{a.numerator} * b.denominator, Wide{a.denominator} * b.numerator, out);
}

// ---- [Readings] ---------------------------------------------------------------------------

// The value of a text read so far, left to right: the left side once '=' has passed, the
// finished terms of the side being read, and the term being multiplied out.
struct Reading {
    Fraction left;
    Fraction sum;
    Fraction term;
    int32_t sign = 1;    // of the term being read
    int32_t termOp = 0;  // TIMES or DIVIDE when the next number continues the term, else 0
    bool right = false;  // '=' has been read
};

// Ends a number: it joins the term, and `next` (an operator, EQUALS, or -1 for the end of the
// text) decides what follows. False on an evaluation error.
bool EndNumber(Reading& reading, int64_t number, int32_t next) {
    const Fraction value{number, 1};
    if (reading.termOp == 0) {
        reading.term = value;
    } else if (reading.termOp == TIMES) {
        if (!Multiply(reading.term, value, reading.term)) {
            return false;
        }
    } else if (!Divide(reading.term, value, reading.term)) {
        return false;
    }
    if (next == TIMES || next == DIVIDE) {
        reading.termOp = next;
        return true;
    }
    if (!Add(reading.sum, reading.term, reading.sign, reading.sum)) {
        return false;
    }
    reading.termOp = 0;
    reading.sign = next == MINUS ? -1 : 1;
    if (next == EQUALS) {
        reading.left = reading.sum;
        reading.sum = Fraction{};
        reading.right = true;
    }
    return true;
}

// Finds, for every character of one equation, the symbols that some true reading puts there.
// A reading is a text the evaluator finds true: exactly one '=', numbers (leading zeros read as
// usual) joined by operators, both sides equal. It takes each character from its cell's
// candidates, and the open cells' tiles from those left. The last number of a text is not
// tried digit by digit: the rest of the text fixes its value.
class Readings {
public:
    enum class Outcome { None, Found, TooLong };

    Readings(const Mask* candidates, const bool* open, int32_t length,
             const std::array<int32_t, SYMBOL_COUNT>& tiles, int64_t stepLimit)
        : candidates_(candidates),
          open_(open),
          length_(length),
          tiles_(tiles),
          stepLimit_(stepLimit) {}

    /// Fills `support` (one mask per character) with the symbols of all true readings.
    Outcome Run(Mask* support) {
        support_ = support;
        for (int32_t i = 0; i < length_; ++i) {
            support_[i] = 0;
        }
        if (length_ >= 3) {
            StartNumber(0, Reading{});
        }
        if (steps_ > stepLimit_) {
            return Outcome::TooLong;
        }
        return found_ ? Outcome::Found : Outcome::None;
    }

    int64_t Steps() const { return steps_; }

private:
    bool Stopped() const { return saturated_ || steps_ > stepLimit_; }

    bool Take(int32_t position, int32_t symbol) {
        if ((candidates_[position] & Bit(symbol)) == 0) {
            return false;
        }
        if (open_[position]) {
            if (tiles_[symbol] == 0) {
                return false;
            }
            --tiles_[symbol];
        }
        text_[position] = static_cast<int8_t>(symbol);
        return true;
    }

    void Give(int32_t position, int32_t symbol) {
        if (open_[position]) {
            ++tiles_[symbol];
        }
    }

    void Record() {
        found_ = true;
        bool all = true;
        for (int32_t i = 0; i < length_; ++i) {
            support_[i] |= Bit(text_[i]);
            all = all && support_[i] == candidates_[i];
        }
        saturated_ = all;  // nothing left to learn from this equation
    }

    // A number starts at `position` (which exists).
    void StartNumber(int32_t position, const Reading& reading) {
        ++steps_;
        if (Stopped()) {
            return;
        }
        bool lastNumberFree = true;
        if (reading.right) {
            lastNumberFree = !TryLastNumber(position, reading);
        }
        // Where the rest was tried as the last number, this one must be followed by an operator.
        const bool mustBreak = !lastNumberFree;
        for (int32_t digit = 0; digit <= 9 && !Stopped(); ++digit) {
            if (Take(position, digit)) {
                InNumber(position + 1, digit, mustBreak, reading);
                Give(position, digit);
            }
        }
    }

    // The characters before `position` end in a digit of `number`.
    void InNumber(int32_t position, int64_t number, bool mustBreak, const Reading& reading) {
        ++steps_;
        if (Stopped()) {
            return;
        }
        if (position == length_) {
            Reading end = reading;
            if (!mustBreak && end.right && EndNumber(end, number, -1) && end.sum == end.left) {
                Record();
            }
            return;
        }
        const int32_t room = length_ - position;  // characters still to place
        if (room >= (mustBreak ? 3 : 1) && (reading.right || room >= 3)) {
            for (int32_t digit = 0; digit <= 9 && !Stopped(); ++digit) {
                if (Take(position, digit)) {
                    InNumber(position + 1, number * 10 + digit, mustBreak, reading);
                    Give(position, digit);
                }
            }
        }
        if (room < 2 ||
            (!reading.right && room < 4 && (candidates_[position] & Bit(EQUALS)) == 0)) {
            return;
        }
        for (int32_t symbol = PLUS; symbol <= EQUALS && !Stopped(); ++symbol) {
            if (symbol == EQUALS && reading.right) {
                break;  // a second '=' is an evaluation error
            }
            if (symbol != EQUALS && !reading.right && room < 4) {
                continue;  // no room left for '=' and the right side
            }
            if (!Take(position, symbol)) {
                continue;
            }
            Reading next = reading;
            if (EndNumber(next, number, symbol)) {
                StartNumber(position + 1, next);
            }
            Give(position, symbol);
        }
    }

    // Tries the characters from `position` to the end as the text's last number, whose value
    // the rest fixes. False when that value is not fixed (a product by 0 or a quotient of 0),
    // so the caller must try the digits one by one.
    bool TryLastNumber(int32_t position, const Reading& reading) {
        Fraction need;
        if (!Add(reading.left, reading.sum, -1, need)) {
            return true;  // no true reading can end here
        }
        need.numerator *= reading.sign;  // what the last term must come to
        Fraction value;
        if (reading.termOp == 0) {
            value = need;
        } else if (reading.termOp == TIMES) {
            if (reading.term.numerator == 0) {
                return false;
            }
            if (!Divide(need, reading.term, value)) {
                return true;
            }
        } else {
            if (need.numerator == 0) {
                return reading.term.numerator != 0;  // 0 / N is 0 for any N but 0
            }
            if (!Divide(reading.term, need, value) || value.numerator == 0) {
                return true;
            }
        }
        if (value.denominator != 1 || value.numerator < 0) {
            return true;
        }
        int64_t rest = value.numerator;
        for (int32_t i = length_ - 1; i >= position; --i) {
            text_[i] = static_cast<int8_t>(rest % 10);
            rest /= 10;
        }
        if (rest != 0) {
            return true;  // more digits than cells
        }
        int32_t taken = position;
        for (; taken < length_; ++taken) {
            const int32_t digit = text_[taken];
            if (!Take(taken, digit)) {
                break;
            }
        }
        if (taken == length_) {
            Record();
        }
        for (int32_t i = position; i < taken; ++i) {
            Give(i, text_[i]);
        }
        return true;
    }

    const Mask* candidates_;
    const bool* open_;
    int32_t length_;
    std::array<int32_t, SYMBOL_COUNT> tiles_;
    int64_t stepLimit_;
    int64_t steps_ = 0;
    Mask* support_ = nullptr;
    int8_t text_[MAX_LENGTH] = {};
    bool found_ = false;
    bool saturated_ = false;
};

// The symbols that some text of the evaluator's grammar with one '=' puts in each character,
// within the candidates: numbers joined by operators, '=' once. Tiles and values are left out,
// which keeps it cheap enough for the equations whose readings are too many to go through.
bool SyntaxSupport(const Mask* candidates, int32_t length, Mask* support) {
    // States before a character: bit 0 a number starts on the left, 1 in a number on the left,
    // 2 a number starts on the right, 3 in a number on the right.
    constexpr Mask OPERATORS = Bit(PLUS) | Bit(MINUS) | Bit(TIMES) | Bit(DIVIDE);
    auto step = [](uint8_t states, Mask symbols) {
        uint8_t next = 0;
        if (symbols & DIGITS) {
            next |= (states & 3) ? 2 : 0;
            next |= (states & 12) ? 8 : 0;
        }
        if (symbols & OPERATORS) {
            next |= (states & 2) ? 1 : 0;
            next |= (states & 8) ? 4 : 0;
        }
        if ((symbols & Bit(EQUALS)) && (states & 2)) {
            next |= 4;
        }
        return static_cast<uint8_t>(next);
    };
    uint8_t forward[MAX_LENGTH + 1];
    uint8_t backward[MAX_LENGTH + 1];
    forward[0] = 1;
    for (int32_t i = 0; i < length; ++i) {
        forward[i + 1] = step(forward[i], candidates[i]);
    }
    backward[length] = 8;
    for (int32_t i = length - 1; i >= 0; --i) {
        uint8_t states = 0;
        for (int32_t state = 0; state < 4; ++state) {
            if (step(static_cast<uint8_t>(1 << state), candidates[i]) & backward[i + 1]) {
                states |= static_cast<uint8_t>(1 << state);
            }
        }
        backward[i] = states;
    }
    if ((forward[0] & backward[0]) == 0) {
        return false;
    }
    for (int32_t i = 0; i < length; ++i) {
        support[i] = 0;
        for (int32_t symbol = 0; symbol < SYMBOL_COUNT; ++symbol) {
            if ((candidates[i] & Bit(symbol)) &&
                (step(forward[i], Bit(symbol)) & backward[i + 1])) {
                support[i] |= Bit(symbol);
            }
        }
    }
    return true;
}

// ---- [Search] -----------------------------------------------------------------------------

struct State {
    std::vector<Mask> candidates;               // per cell
    std::vector<uint8_t> placed;                // the cell's one candidate has taken its tile
    std::array<int32_t, SYMBOL_COUNT> tiles{};  // tiles not yet placed
};

class Search {
public:
    Search(const BoardGrid& grid, const SolveLimits& limits) : grid_(grid), limits_(limits) {}

    State Start() const {
        State state;
        Mask present = 0;
        for (int32_t symbol = 0; symbol < SYMBOL_COUNT; ++symbol) {
            if (grid_.tiles[symbol] > 0) {
                present |= Bit(symbol);
            }
        }
        state.candidates.assign(grid_.cells.size(), present);
        state.placed.assign(grid_.cells.size(), 0);
        state.tiles = grid_.tiles;
        // Every text starts and ends with a number.
        for (const std::vector<int32_t>& cells : grid_.equationCells) {
            state.candidates[cells.front()] &= DIGITS;
            state.candidates[cells.back()] &= DIGITS;
        }
        return state;
    }

    // The symbols of the true readings of equation `e`, cell by cell.
    Readings::Outcome Support(const State& state, int32_t e, Mask* support) {
        const std::vector<int32_t>& cells = grid_.equationCells[e];
        const int32_t length = static_cast<int32_t>(cells.size());
        if (length > MAX_LENGTH) {
            return Readings::Outcome::TooLong;
        }
        Mask candidates[MAX_LENGTH];
        bool open[MAX_LENGTH];
        for (int32_t i = 0; i < length; ++i) {
            candidates[i] = state.candidates[cells[i]];
            open[i] = state.placed[cells[i]] == 0;
        }
        std::string key(reinterpret_cast<const char*>(&e), sizeof e);
        for (int32_t i = 0; i < length; ++i) {
            key.append(reinterpret_cast<const char*>(&candidates[i]), sizeof(Mask));
            key += static_cast<char>(open[i]);
        }
        for (int32_t symbol = 0; symbol < SYMBOL_COUNT; ++symbol) {
            key += static_cast<char>(std::min(state.tiles[symbol], 127));
        }
        if (const auto known = memo_.find(key); known != memo_.end()) {
            ++work_;
            std::copy(known->second.support.begin(), known->second.support.begin() + length,
                      support);
            return known->second.outcome;
        }
        // The grammar first; then the readings, unless there are too many to go through now
        // (the product of the candidates before the last number, which is worked out).
        Readings::Outcome outcome = SyntaxSupport(candidates, length, support)
                                        ? Readings::Outcome::Found
                                        : Readings::Outcome::None;
        if (outcome == Readings::Outcome::Found) {
            Mask narrowed[MAX_LENGTH];
            std::copy(support, support + length, narrowed);
            int32_t lastNumber = length;
            while (lastNumber > 0 && (narrowed[lastNumber - 1] & ~DIGITS) == 0) {
                --lastNumber;
            }
            int64_t estimate = 1;
            for (int32_t i = 0; i < lastNumber && estimate <= limits_.readingSteps; ++i) {
                estimate *= std::popcount(narrowed[i]);
            }
            if (estimate <= limits_.readingSteps) {
                Readings readings(narrowed, open, length, state.tiles, limits_.readingSteps * 8);
                const Readings::Outcome read = readings.Run(support);
                work_ += readings.Steps();
                if (read == Readings::Outcome::TooLong) {
                    std::copy(narrowed, narrowed + length, support);
                } else {
                    outcome = read;
                }
            }
        }
        ++work_;
        Known& entry = memo_[key];
        entry.outcome = outcome;
        std::copy(support, support + length, entry.support.begin());
        return outcome;
    }

    void Run() {
        State state = Start();
        std::vector<int32_t> queue;
        for (int32_t e = 0; e < static_cast<int32_t>(grid_.equationCells.size()); ++e) {
            queue.push_back(e);
        }
        Visit(std::move(state), std::move(queue));
    }

    SolveResult Result() const {
        SolveResult result;
        result.solutions = solutions_;
        result.overBudget = overBudget_;
        result.capped = overBudget_ || solutions_ >= limits_.solutionCap;
        result.rating = rating_;
        result.work = work_;
        return result;
    }

private:
    bool Stopped() const { return overBudget_ || solutions_ >= limits_.solutionCap; }

    // Narrows cell `cell` to `candidates`, queueing the equations through it.
    bool Narrow(State& state, int32_t cell, Mask candidates, std::vector<int32_t>& queue) {
        if (candidates == state.candidates[cell]) {
            return true;
        }
        state.candidates[cell] = candidates;
        for (int32_t e : grid_.cellEquations[cell]) {
            queue.push_back(e);
        }
        return candidates != 0;
    }

    // Draws every conclusion it can; false when the state holds no solution.
    bool Deduce(State& state, std::vector<int32_t>& queue) {
        const int32_t cellCount = static_cast<int32_t>(grid_.cells.size());
        std::vector<uint8_t> queued(grid_.equationCells.size(), 0);
        Mask support[MAX_LENGTH];
        while (true) {
            while (!queue.empty()) {
                // One pass over the queue, each equation once.
                std::vector<int32_t> pass;
                std::fill(queued.begin(), queued.end(), 0);
                for (int32_t e : queue) {
                    if (!queued[e]) {
                        queued[e] = 1;
                        pass.push_back(e);
                    }
                }
                queue.clear();
                for (int32_t e : pass) {
                    const Readings::Outcome outcome = Support(state, e, support);
                    if (outcome == Readings::Outcome::None) {
                        return false;
                    }
                    if (outcome == Readings::Outcome::TooLong) {
                        continue;
                    }
                    const std::vector<int32_t>& cells = grid_.equationCells[e];
                    for (size_t i = 0; i < cells.size(); ++i) {
                        const Mask narrowed = state.candidates[cells[i]] & support[i];
                        if (!Narrow(state, cells[i], narrowed, queue)) {
                            return false;
                        }
                    }
                }
                if (work_ >
                    (solutions_ == 0 ? limits_.firstBudget : workAtFirst_ + limits_.countBudget)) {
                    overBudget_ = true;
                    return false;
                }
            }
            // Cells down to one candidate take its tile.
            for (int32_t cell = 0; cell < cellCount; ++cell) {
                if (state.placed[cell] || std::popcount(state.candidates[cell]) != 1) {
                    continue;
                }
                const int32_t symbol = std::countr_zero(state.candidates[cell]);
                if (--state.tiles[symbol] < 0) {
                    return false;
                }
                state.placed[cell] = 1;
                QueueWhereTilesBind(state, symbol, queue);
            }
            // A symbol with no tile left goes nowhere else; one with as many tiles as places
            // goes into all of them.
            for (int32_t symbol = 0; symbol < SYMBOL_COUNT; ++symbol) {
                int32_t places = 0;
                for (int32_t cell = 0; cell < cellCount; ++cell) {
                    places += !state.placed[cell] && (state.candidates[cell] & Bit(symbol));
                }
                const int32_t left = state.tiles[symbol];
                if (places < left) {
                    return false;
                }
                if (places == 0 || (left > 0 && places != left)) {
                    continue;
                }
                for (int32_t cell = 0; cell < cellCount; ++cell) {
                    if (state.placed[cell] || !(state.candidates[cell] & Bit(symbol))) {
                        continue;
                    }
                    const Mask narrowed =
                        left == 0 ? state.candidates[cell] & ~Bit(symbol) : Bit(symbol);
                    if (!Narrow(state, cell, narrowed, queue)) {
                        return false;
                    }
                }
            }
            if (queue.empty()) {
                return true;
            }
        }
    }

    // A tile of `symbol` was placed: equations with more open cells that could take it than
    // such tiles are left may read differently now.
    void QueueWhereTilesBind(const State& state, int32_t symbol, std::vector<int32_t>& queue) {
        for (int32_t e = 0; e < static_cast<int32_t>(grid_.equationCells.size()); ++e) {
            int32_t places = 0;
            for (int32_t cell : grid_.equationCells[e]) {
                places += !state.placed[cell] && (state.candidates[cell] & Bit(symbol));
            }
            if (places > state.tiles[symbol]) {
                queue.push_back(e);
            }
        }
    }

    bool AllTrue(const State& state) const {
        std::string text;
        for (const std::vector<int32_t>& cells : grid_.equationCells) {
            text.clear();
            for (int32_t cell : cells) {
                text += SYMBOLS[std::countr_zero(state.candidates[cell])];
            }
            if (!platform::ExpressionEvaluator::Evaluate(text).IsTrue()) {
                return false;
            }
        }
        return true;
    }

    void Visit(State state, std::vector<int32_t> queue) {
        ++work_;
        if (!Deduce(state, queue) || Stopped()) {
            return;
        }
        // Guess at the open cell with the fewest candidates, crossings first.
        int32_t best = -1;
        int32_t bestScore = INT32_MAX;
        for (int32_t cell = 0; cell < static_cast<int32_t>(grid_.cells.size()); ++cell) {
            if (state.placed[cell]) {
                continue;
            }
            const int32_t score = std::popcount(state.candidates[cell]) * 10 -
                                  static_cast<int32_t>(grid_.cellEquations[cell].size());
            if (score < bestScore) {
                best = cell;
                bestScore = score;
            }
        }
        if (best < 0) {
            if (AllTrue(state) && ++solutions_ == 1) {
                workAtFirst_ = work_;
            }
            return;
        }
        const Mask candidates = state.candidates[best];
        std::vector<Mask> choices;
        if ((candidates & DIGITS) != 0 && (candidates & ~DIGITS) != 0) {
            choices = {static_cast<Mask>(candidates & ~DIGITS),
                       static_cast<Mask>(candidates & DIGITS)};
        } else {
            for (int32_t symbol = 0; symbol < SYMBOL_COUNT; ++symbol) {
                if (candidates & Bit(symbol)) {
                    choices.push_back(Bit(symbol));
                }
            }
        }
        if (solutions_ == 0) {
            rating_ += static_cast<int32_t>(choices.size()) - 1;
        }
        for (Mask choice : choices) {
            if (Stopped()) {
                break;
            }
            State guess = state;
            std::vector<int32_t> next;
            Narrow(guess, best, choice, next);
            Visit(std::move(guess), std::move(next));
        }
    }

    // Readings already worked out, by equation, candidates, open cells and tiles left.
    struct Known {
        Readings::Outcome outcome = Readings::Outcome::None;
        std::array<Mask, MAX_LENGTH> support{};
    };
    std::unordered_map<std::string, Known> memo_;

    const BoardGrid& grid_;
    SolveLimits limits_;
    int64_t work_ = 0;
    int64_t workAtFirst_ = 0;
    int32_t solutions_ = 0;
    int32_t rating_ = 0;
    bool overBudget_ = false;
};

}  // namespace

SolveResult Solve(const BoardGrid& grid, const SolveLimits& limits) {
    Search search(grid, limits);
    search.Run();
    return search.Result();
}

int32_t StartCandidatesPercent(const BoardGrid& grid) {
    if (grid.cells.empty()) {
        return 0;
    }
    Search search(grid, SolveLimits{});
    State state = search.Start();
    std::vector<Mask> fits = state.candidates;
    Mask support[MAX_LENGTH];
    for (int32_t e = 0; e < static_cast<int32_t>(grid.equationCells.size()); ++e) {
        if (search.Support(state, e, support) != Readings::Outcome::Found) {
            continue;
        }
        const std::vector<int32_t>& cells = grid.equationCells[e];
        for (size_t i = 0; i < cells.size(); ++i) {
            fits[cells[i]] &= support[i];
        }
    }
    int64_t total = 0;
    for (Mask mask : fits) {
        total += std::popcount(mask);
    }
    return static_cast<int32_t>(total * 100 / static_cast<int64_t>(fits.size()));
}

}  // namespace sumcross
