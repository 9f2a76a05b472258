#pragma once
// Rows of cells made a matrix: every cell a number (a fraction among them
// makes the matrix exact), every row as long as the first, the size within
// the engine's rule, checked before anything is allocated. A first row or a
// first column of text before the numbers is offered as labels to skip.

#include <cstdint>
#include <string>

#include "ClipboardText.h"
#include "Matrix.h"
#include "RowSource.h"

struct TRowsPolicy {
    char Separator = ',';                        // the user's decimal separator
    TNonFinite NonFinite = TNonFinite::Accept;
    bool MayOfferSkips = true;                   // a header row or label column may be offered
};

struct TRowsOutcome {
    enum class TKind { Matrix, Offer, Refused } Kind = TKind::Refused;
    TMatrix Matrix;            // Matrix, and Offer: the numbers without the labels
    bool HeaderSkipped = false;
    bool LabelsSkipped = false;
    std::string Label;         // Offer: the first label's text, as messages quote it
    std::string Refusal;       // Refused, and Offer: what declining it means
    int64_t FailRow = 0;       // where the refusal points, to tell how far a reading got
    int64_t FailCol = 0;
    bool LeadingZero = false;  // some integer cell was written with a leading zero
};

TRowsOutcome ReadRows(TRowSource& source, const TRowsPolicy& policy);

// "2 × 3": rows, then columns.
std::string SizeText(const TMatrix& m);
