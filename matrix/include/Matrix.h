#pragma once
// The matrix engine: the storage record, the matrix object with its
// pending-error protocol, and every matrix algorithm.
//
// Element (i, j) is column i, row j, both counted from 1. Items is
// column-major: Items[i - 1][j - 1].
//
// Engine errors are not thrown: a failing operation stores its message in
// ErrorText of the matrix it was called on; the caller tests HasError(false)
// and calls ShowError. Run-time errors (Errors.h) are thrown and end the
// command.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Exact elements: for every element a rational p/q in lowest terms, whose
// nearest double (ties to even) is the element's double. Only the engine's
// exact unit sees inside; copies of a matrix share them until one writes.
class TRationals;

// A rational number as decimal integer texts, in lowest terms with a positive
// denominator: {"-13", "9"}.
struct TFraction {
    std::string Numerator = "0";
    std::string Denominator = "1";
    bool operator==(const TFraction&) const = default;
};

// "13/9", "-1/3", "5".
std::string FractionText(const TFraction& value);
// The number a text stands for, exactly: a decimal as typed (either
// separator, an optional exponent: "0,1" is 1/10) or an integer fraction
// "p/q" (optional signs, spaces around each part: " -13 / 9 "). Nothing when
// it is neither or q is 0.
std::optional<TFraction> ParseFraction(const std::string& text);
// Whether a text is written as a fraction, with a "/".
bool IsFractionText(const std::string& text);
// The nearest double, ties to even; infinite beyond the range of double.
double FractionToDouble(const TFraction& value);
// The simplest rational that rounds to the finite `x`: the smallest
// denominator in x's rounding interval (0.1 gives 1/10). A double of 2^53 or
// more, always a whole number, gives itself.
TFraction SimplestFraction(double x);

struct TSimpMatrix {
    std::vector<std::vector<double>> Items;
    int32_t ColCount = 0;
    int32_t RowCount = 0;
    std::string Name;     // UTF-8, at most 255 characters
    std::string Comment;  // UTF-8, at most 255 characters
    int32_t Left = 0;     // tile position; Left = Top = 0 means "not placed yet"
    int32_t Top = 0;
    std::shared_ptr<TRationals> Exact;   // null for a plain matrix
};

// Up to this size Determinant and Cofactor use the cofactor expansion itself,
// remembering each sub-determinant once (a table of 2^n doubles: 128 MiB at
// n = 24). Above it they use LU decomposition with partial pivoting, which
// agrees with the expansion only to rounding.
constexpr int32_t kExpansionDeterminantLimit = 24;

// Up to this size CofactorMatrix and Inverse use the expansion itself (n tables
// of 2^n doubles, one after the other, and n^2 * 2^(n-1) multiply-adds: about
// 0.3 s at n = 20). Above it the inverse comes from LU decomposition, and each
// cofactor from the LU determinant of its minor; both agree only to rounding.
constexpr int32_t kExpansionInverseLimit = 20;

// Largest storage SetSize will try to allocate (2 GiB); beyond it SetSize
// throws EOutOfMemory instead of letting the system run out of memory.
constexpr int64_t kMaxMatrixBytes = int64_t(1) << 31;

// One rule for the size of every matrix the program makes, reads or keeps:
// at most as many rows and columns as a spreadsheet has, and the storage cap.
// Empty matrices (no rows or no columns) cost no elements but cost a tile its
// width or height, so a worksheet's empty rows and columns together are held
// to kMaxEmptyLines.
constexpr int32_t kMaxRows = 1048576;
constexpr int32_t kMaxColumns = 16384;
constexpr int64_t kMaxEmptyLines = 1048576;

// The message that refuses a size beyond the rule, or "" for one within it.
std::string SizeLimitMessage(int64_t cols, int64_t rows);

class TMatrix {
public:
    TSimpMatrix Data;
    std::string ErrorText;

    TMatrix() = default;

    // Shape
    bool SameSize(const TMatrix& other) const;
    bool IsSquare() const;
    bool IsSingle() const;
    void SetSize(int32_t cols, int32_t rows);

    // Element access, 1-based; an index above the size shows its message at
    // once and returns 0.0 (get) or stores nothing (set); below 1 it throws
    // ERangeError.
    double GetElement(int32_t i, int32_t j);
    void SetElement(int32_t i, int32_t j, double value);

    void Fill(double value);
    void Init(int32_t cols, int32_t rows, int32_t value);
    void MakeIdentity();

    TSimpMatrix GetSimp() const;
    void AssignSimp(const TSimpMatrix& source, bool keepNameComment, bool keepPosition);
    void Assign(const TMatrix& source, bool keepNameComment, bool keepPosition);

    bool HasError(bool clear);
    bool ShowError();

    // Determinant family
    TSimpMatrix Minor(int32_t k, int32_t l, bool inPlace);
    static int32_t SignPower(int32_t base, int32_t exponent);
    double Determinant();
    double Cofactor(int32_t i, int32_t j);
    std::unique_ptr<TMatrix> CofactorMatrix(bool inPlace);
    std::unique_ptr<TMatrix> Inverse(bool inPlace);

    // Exact answers: the true value for the stored doubles, computed in exact
    // rational arithmetic and rounded once to the nearest double (ties to
    // even), however ill-conditioned the matrix. Same error protocol as above;
    // a result beyond the range of double, or an infinite or NaN element, is an
    // engine error here (result 0 or none), never a silent infinity or zero.
    double ExactDeterminant();
    // The same in decimal scientific form with `digits` significant digits and
    // the period, for a value beyond the range of double
    // ("-3.0030032292584791E+892"); "" and a pending error on failure.
    std::string ExactDeterminantText(int digits);
    // Whether the stored square matrix has exact determinant 0.
    bool ExactlySingular();
    double ExactCofactor(int32_t i, int32_t j); // an index outside the matrix throws ERangeError
    std::unique_ptr<TMatrix> ExactInverse();
    int32_t Rank(); // any shape
    // X with (this) * X = b; X has b's size.
    std::unique_ptr<TMatrix> Solve(const TMatrix& b);

    // Exact matrices. On an exact matrix every command computes in exact
    // rational arithmetic and gives an exact result, stored rounded; a
    // command of two matrices does so when both are exact, and otherwise
    // gives a plain result by the plain path. Plain matrices behave bit for
    // bit as without this.
    bool IsExact() const { return Data.Exact != nullptr; }
    // Every element becomes the simplest rational that rounds to its double;
    // no double changes. An infinite or NaN element is an engine error and
    // nothing changes.
    void MakeExact();
    // Drops the rationals; the doubles stay.
    void MakePlain();
    // Element (col, row), both from 0, of an exact matrix as a fraction.
    TFraction ExactElement(int32_t col, int32_t row) const;
    // Sets element (col, row), both from 0, to the value exactly, and its
    // double to the value rounded; a plain matrix turns exact first (an
    // infinite or NaN element: engine error, nothing changes).
    void SetExactElement(int32_t col, int32_t row, const TFraction& value);
    // The exact value of the determinant and of a cofactor of an exact
    // matrix (nothing for a plain one); same errors as Determinant/Cofactor.
    std::optional<TFraction> DeterminantFraction();
    std::optional<TFraction> CofactorFraction(int32_t i, int32_t j);
    // The exact trace of a square exact matrix; nothing, and no message, for
    // a plain or non-square one (Trace in Decompositions.h has the message).
    std::optional<TFraction> TraceFraction() const;
    // MulNumber by an exact factor; on a plain matrix, by its double.
    std::unique_ptr<TMatrix> MulFraction(bool inPlace, const TFraction& x);
    // Every element's fraction text, column after column; empty when plain.
    std::vector<std::string> ExactTexts() const;
    // Makes the matrix exact from such texts when every text is a fraction
    // that rounds to the stored double of its element; otherwise false and
    // nothing changes.
    bool SetExactTexts(const std::vector<std::string>& texts);

    // Arithmetic and rearrangement
    std::unique_ptr<TMatrix> GetRow(int32_t k);
    std::unique_ptr<TMatrix> GetColumn(int32_t k);
    TSimpMatrix ReplaceLine(const TSimpMatrix& vector, int32_t k, bool inPlace);
    void SwapRows(int32_t a, int32_t b);
    void SwapColumns(int32_t a, int32_t b);
    bool IsEqual(const TMatrix& other) const;
    std::unique_ptr<TMatrix> MulNumber(bool inPlace, double x);
    std::unique_ptr<TMatrix> Transpose(bool inPlace);
    std::unique_ptr<TMatrix> Product(const TMatrix& right, bool inPlace);
    std::unique_ptr<TMatrix> Sum(const TMatrix& other, bool inPlace);
    std::unique_ptr<TMatrix> Difference(const TMatrix& subtrahend, bool inPlace);

    // Text import: elements and size from a tab-separated text file.
    void LoadFromText(const std::string& path);

private:
    // With inPlace the operand takes the result (keeps Name and Comment) and
    // nothing is returned; otherwise the result goes to the caller.
    std::unique_ptr<TMatrix> Deliver(std::unique_ptr<TMatrix> result, bool inPlace);
};

// 1 + the number of tabs in the file's first line. Throws EInOutError when the
// file cannot be opened or read.
int32_t CountTextColumns(const std::string& path);
