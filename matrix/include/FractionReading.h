#pragma once
// How a plain matrix's numbers were read by the answers that compute in
// fractions (the step-by-step solutions, the exact spectrum, the quadratic
// forms): each double as the simplest fraction that rounds to it
// (SimplestFraction), which is what a student means by 0.1. The answer then
// says so in one line, the same everywhere:
//   "Числа матрицы прочитаны как дроби: 0,1 → 1/10, 0,25 → 1/4, 1/3 → 1/3 …"

#include <string>
#include <utility>
#include <vector>

#include "Matrix.h"

class TFractionReading {
public:
    // Notes that `value` was read as `fraction`. Whole numbers lose nothing
    // and are not noted; a value noted before is not noted again.
    void Note(double value, const TFraction& fraction);
    bool Empty() const { return Notes.empty(); }
    // The line above, the doubles written with `separator` and 15 significant
    // digits as in messages, the typographic minus on both sides of the arrow;
    // the first kShown numbers in the order they were noted, then "…" when
    // there were more. "" when nothing was noted.
    std::string Line(char separator) const;

    static constexpr size_t kShown = 3;

private:
    // At most kShown + 1: one more than is shown tells that there were more.
    std::vector<std::pair<double, TFraction>> Notes;
};
