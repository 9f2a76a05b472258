#pragma once
// Inside of the step-by-step solutions: the elementary row operations, each
// recorded as a step with the matrix after it (TReduction), and the words the
// Gauss methods share. Engine-internal, like StepRationals.h.

#include <cstdint>
#include <string>
#include <vector>

#include "StepRationals.h"

inline constexpr const char* kPivotRule =
    "Ведущий элемент в столбце выбираем равным 1 или −1, если такой есть, иначе берём первый ненулевой.";

// `term` added to the sum `out` with its sign: "x₂", "x₂ − 1/2·x₃".
void Sum(std::string& out, const std::string& term, bool negative);
// The value of the pivot variable of `row` of the reduced echelon form `w`
// through the free variables, with the right side in column `rhs` (-1: a
// homogeneous system): "3 − 2·x₂ + x₄", "0".
std::string Expression(const TQMatrix& w, int32_t row, const std::vector<int32_t>& freeColumns, int32_t rhs);

// The elementary row operations, each recorded as a step with the matrix
// after it and the pivot it works with.
class TReduction {
public:
    TReduction(TStepSolution& solution, TQMatrix& w, int32_t augmentedFrom, bool determinant)
        : Solution(solution), W(w), AugmentedFrom(augmentedFrom), Determinant(determinant)
    {
        fmpq_one(Factor.v);
    }

    int32_t PivotRow = -1;   // from 0; -1: none
    int32_t PivotCol = -1;
    TFmpq Factor;            // det(start) = Factor * det(W)

    // In column `col`, from row `from` down: a row holding 1 or -1, otherwise
    // the first nonzero; -1 when the column is zero there.
    int32_t FindPivot(int32_t col, int32_t from) const
    {
        int32_t first = -1;
        for (int32_t r = from; r < W.Rows(); ++r) {
            const fmpq* x = W.At(r, col);
            if (fmpq_is_zero(x))
                continue;
            if (fmpz_is_one(fmpq_denref(x)) && fmpz_is_pm1(fmpq_numref(x)))
                return r;
            if (first < 0)
                first = r;
        }
        return first;
    }

    void Swap(int32_t a, int32_t b)
    {
        fmpq_mat_swap_rows(W.M, nullptr, a, b);
        if (Determinant)
            fmpq_neg(Factor.v, Factor.v);
        Record({TRowOperationKind::Swap, a + 1, b + 1, {}});
    }

    void Scale(int32_t row, const fmpq_t factor)
    {
        for (int32_t c = 0; c < W.Cols(); ++c)
            fmpq_mul(W.At(row, c), W.At(row, c), factor);
        if (Determinant)
            fmpq_div(Factor.v, Factor.v, factor);
        Record({TRowOperationKind::Scale, row + 1, 0, FractionOfRational(factor)});
    }

    void AddMultiple(int32_t target, int32_t source, const fmpq_t factor)
    {
        for (int32_t c = 0; c < W.Cols(); ++c)
            fmpq_addmul(W.At(target, c), W.At(source, c), factor);
        Record({TRowOperationKind::AddMultiple, target + 1, source + 1, FractionOfRational(factor)});
    }

    // `heading` as a step of its own, then `part`; the heading goes again
    // when `part` records nothing: no heading over nothing.
    template <class TPart>
    void Section(const std::string& heading, TPart part)
    {
        Note(heading);
        const size_t before = Solution.Steps.size();
        part();
        if (Solution.Steps.size() == before)
            Solution.Steps.pop_back();
    }

    // A step of words only.
    void Note(const std::string& phrase)
    {
        TStep step;
        step.Phrase = phrase;
        Solution.Steps.push_back(std::move(step));
    }

    // Makes the entry (row, col) zero with the pivot row.
    void Clear(int32_t row, int32_t pivotRow, int32_t col)
    {
        if (fmpq_is_zero(W.At(row, col)))
            return;
        TFmpq k;
        fmpq_div(k.v, W.At(row, col), W.At(pivotRow, col));
        fmpq_neg(k.v, k.v);
        AddMultiple(row, pivotRow, k.v);
    }

    // Makes the pivot 1.
    void Normalize(int32_t row, int32_t col)
    {
        if (fmpq_is_one(W.At(row, col)))
            return;
        TFmpq k;
        fmpq_inv(k.v, W.At(row, col));
        Scale(row, k.v);
    }

    // Brings the pivot found in `col` at or below `row` up to `row`; false
    // when the column is zero there.
    bool TakePivot(int32_t row, int32_t col)
    {
        const int32_t p = FindPivot(col, row);
        if (p < 0)
            return false;
        PivotRow = row;
        PivotCol = col;
        if (p != row)
            Swap(p, row);
        return true;
    }

    // Forward elimination over the first `cols` columns: echelon form, the
    // pivots not made 1. The pivot columns, one per nonzero row.
    std::vector<int32_t> Forward(int32_t cols)
    {
        std::vector<int32_t> pivots;
        int32_t row = 0;
        for (int32_t col = 0; col < cols && row < W.Rows(); ++col) {
            if (!TakePivot(row, col)) {
                Note(ZeroColumnPhrase(col, row));
                continue;
            }
            for (int32_t r = row + 1; r < W.Rows(); ++r)
                Clear(r, row, col);
            pivots.push_back(col);
            ++row;
        }
        PivotRow = PivotCol = -1;
        return pivots;
    }

    // Back substitution after Forward: each pivot made 1, the entries above it 0.
    void Backward(const std::vector<int32_t>& pivots)
    {
        for (int32_t k = int32_t(pivots.size()) - 1; k >= 0; --k) {
            PivotRow = k;
            PivotCol = pivots[size_t(k)];
            Normalize(k, PivotCol);
            for (int32_t r = k - 1; r >= 0; --r)
                Clear(r, k, PivotCol);
        }
        PivotRow = PivotCol = -1;
    }

    // Gauss–Jordan column by column over the first `cols` columns: each pivot
    // made 1 and its column cleared above and below. With `stopAtZero` the
    // first column without a pivot ends it; the pivot columns found.
    std::vector<int32_t> Jordan(int32_t cols, bool stopAtZero, bool& stopped)
    {
        std::vector<int32_t> pivots;
        stopped = false;
        int32_t row = 0;
        for (int32_t col = 0; col < cols && row < W.Rows(); ++col) {
            if (!TakePivot(row, col)) {
                if (stopAtZero) {
                    stopped = true;
                    PivotRow = PivotCol = -1;
                    return pivots;
                }
                Note(ZeroColumnPhrase(col, row));
                continue;
            }
            Normalize(row, col);
            for (int32_t r = 0; r < W.Rows(); ++r)
                if (r != row)
                    Clear(r, row, col);
            pivots.push_back(col);
            ++row;
        }
        PivotRow = PivotCol = -1;
        return pivots;
    }

    static std::string ZeroColumnPhrase(int32_t col, int32_t row)
    {
        return "В столбце " + std::to_string(col + 1)
            + (row == 0 ? " все элементы равны нулю" : " ниже строки " + std::to_string(row) + " все элементы равны нулю")
            + " — переходим к следующему столбцу.";
    }

private:
    void Fill(TStep& step) const
    {
        step.Matrix = StepMatrixOf(W, AugmentedFrom);
        // The determinant's steps read det = Factor · |W|.
        step.Matrix->Determinant = Determinant;
        step.PivotRow = PivotRow + 1;
        step.PivotCol = PivotCol + 1;
        if (Determinant)
            step.Factor = FractionOfRational(Factor.v);
    }

    void Record(const TRowOperation& operation)
    {
        TStep step;
        step.Operation = operation;
        step.Phrase = RowOperationPhrase(operation, Determinant);
        Fill(step);
        Solution.Steps.push_back(std::move(step));
    }

    TStepSolution& Solution;
    TQMatrix& W;
    int32_t AugmentedFrom;
    bool Determinant;
};

