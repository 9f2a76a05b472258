/*
 * Turns rows of text cells from a TRowSource into a column-major matrix of doubles, with an exact
 * rational copy when any cell is a fraction. When the policy allows offering skips, ReadRows first
 * looks for a label column or a header row. The first row of numbers then fixes the column count,
 * and RowsLeft bounds the row count, so storage is allocated once and trimmed at the end. Every
 * row needs exactly that many numeric cells; TReader::Refuse records the first failing row and
 * column. After a fraction the source is rewound and every cell is read again as a rational.
 */
#include "ReadRows.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "Cancel.h"
#include "CellNumbers.h"
#include "CellReading.h"
#include "Errors.h"
#include "Rationals.h"

namespace {

constexpr size_t kCancelStride = 1 << 16;

bool IsNumber(TCellKind kind) { return kind == TCellKind::Number || kind == TCellKind::Fraction; }

// An empty token is Text without being parsed.
TCellKind Classify(std::string_view token, const TRowsPolicy& policy)
{
    double ignored = 0.0;
    return token.empty() ? TCellKind::Text : ReadCellNumber(token, policy.Separator, policy.NonFinite, ignored);
}

bool AllNumbers(const std::vector<std::string_view>& cells, size_t from, const TRowsPolicy& policy)
{
    for (size_t c = from; c < cells.size(); ++c)
        if (!IsNumber(Classify(cells[c], policy)))
            return false;
    // Also false when no cell lies at or after from.
    return from < cells.size();
}

// A label has a letter: "1/0" or "1.5.5" is a number written wrong. Letters
// beyond ASCII start with a byte from 0xC3 on, except the 0xE2 of spaces,
// dashes and the minus.
bool IsLabel(std::string_view token, const TRowsPolicy& policy)
{
    // Only tokens that do not read as numbers qualify; then an ASCII letter, or a lead byte in the
    // ranges named above, makes a label.
    if (token.empty() || Classify(token, policy) != TCellKind::Text)
        return false;
    for (const char c : token) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= 0xC3 && b != 0xE2 && b < 0xF8))
            return true;
    }
    return false;
}

// A first cell of text before numbers: a label.
bool LabelledRow(const std::vector<std::string_view>& cells, const TRowsPolicy& policy)
{
    // A label followed by at least one cell, every one of them a number, e.g. "x", "1", "2".
    return cells.size() >= 2 && IsLabel(cells[0], policy) && AllNumbers(cells, 1, policy);
}

// A header's first label: the first cell that is not empty, when it holds
// text; npos otherwise ("1\tabc" is a row with a bad cell, not a header).
size_t HeaderLabel(const std::vector<std::string_view>& cells, const TRowsPolicy& policy)
{
    for (size_t c = 0; c < cells.size(); ++c)
        if (!cells[c].empty())
            return IsLabel(cells[c], policy) ? c : std::string_view::npos;
    return std::string_view::npos;
}

TCellRead ReadOf(TCellKind kind)
{
    switch (kind) {
    case TCellKind::TooLarge:
        return TCellRead::TooLarge;
    case TCellKind::NotFinite:
        return TCellRead::NotFinite;
    default:
        return TCellRead::NotANumber;
    }
}

// Where the reading stands: refusals fill the outcome and are returned.
struct TReader {
    TRowSource& Source;
    const TRowsPolicy& Policy;
    TRowsOutcome Out;

    // Moves Out away, so the reader is finished afterwards; the matrix is cleared so that a
    // refusal carries no partial data.
    TRowsOutcome Refuse(int64_t row, int64_t col, const std::string& problem)
    {
        Out.Kind = TRowsOutcome::TKind::Refused;
        Out.Refusal = PlaceMessage(row, col, problem);
        Out.FailRow = row;
        Out.FailCol = col;
        Out.Matrix = TMatrix();
        return std::move(Out);
    }
};

} // namespace

std::string SizeText(const TMatrix& m)
{
    return std::to_string(m.Data.RowCount) + " × " + std::to_string(m.Data.ColCount);
}

TRowsOutcome ReadRows(TRowSource& source, const TRowsPolicy& policy)
{
    TReader reader{source, policy, {}};
    TRowsOutcome& out = reader.Out;
    std::vector<std::string_view> cells;
    int64_t number = 0;
    // A source with no rows at all is refused at 1, 1.
    if (!source.Next(cells, number))
        return reader.Refuse(1, 1, "в тексте нет чисел.");

    // Labels: a first cell of text before numbers, or a first row with text.
    bool header = false;
    bool labels = false;
    int64_t declineRow = 0;
    size_t declineCol = 0;
    std::string declineText;
    // The label column is tried first; only when that fails is the first row considered as a
    // header.
    if (policy.MayOfferSkips && LabelledRow(cells, policy)) {
        labels = true;
        declineRow = number;
        declineText = cells[0];
    } else if (const size_t text = policy.MayOfferSkips ? HeaderLabel(cells, policy) : std::string_view::npos;
               text != std::string_view::npos) {
        // A header is accepted only if the next row is all numbers or is itself labelled;
        // otherwise the header's text cell is refused as not a number.
        declineRow = number;
        declineCol = text;
        declineText = cells[text];
        const auto refuseAtHeader = [&] {
            return reader.Refuse(declineRow, int64_t(text) + 1, CellProblem(TCellRead::NotANumber, declineText));
        };
        if (!source.Next(cells, number))
            return refuseAtHeader();
        if (LabelledRow(cells, policy))
            labels = true;
        else if (!AllNumbers(cells, 0, policy))
            return refuseAtHeader();
        header = true;
    }
    // For an Offer, Refusal holds the message naming the skipped cell as not a number, and Label
    // holds the skipped text.
    if (header || labels) {
        out.Label = ShownToken(declineText);
        out.Refusal = PlaceMessage(declineRow, int64_t(declineCol) + 1, CellProblem(TCellRead::NotANumber, declineText));
    }
    // The first row of numbers fixes the columns.
    const size_t skip = labels ? 1 : 0;
    const int64_t firstRow = number;
    if (cells.empty() || (cells.size() == 1 && cells[0].empty()))
        return reader.Refuse(number, 1, kEmptyLineProblem);
    const int64_t cols = int64_t(cells.size() - skip);
    if (cols > kMaxClipboardCols)
        return reader.Refuse(number, int64_t(kMaxClipboardCols) + 1 + int64_t(skip), TooManyColumnsProblem());
    // The rows that can still come, plus the current one; storage is sized to it and trimmed after
    // reading.
    const int64_t bound = 1 + source.RowsLeft();
    if (bound > kMaxClipboardRows)
        return reader.Refuse(firstRow + kMaxClipboardRows, 1, TooManyRowsProblem());
    if (cols * bound > kMaxTextElements)
        return reader.Refuse(firstRow + kMaxTextElements / cols, 1, TooManyElementsProblem());
    std::vector<std::vector<double>> items;
    try {
        items.assign(size_t(cols), std::vector<double>(size_t(bound)));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory();
    }

    bool exact = false;
    int64_t rows = 0;
    size_t done = 0;
    do {
        if (rows == bound)   // more rows than the source promised: a fault of the source
            throw ERangeError();
        if (cells.empty() || (cells.size() == 1 && cells[0].empty()))
            return reader.Refuse(number, 1, kEmptyLineProblem);
        // Cells after the label column; a row with nothing after its label counts as 0 cells.
        const size_t count = cells.size() > skip ? cells.size() - skip : 0;
        const size_t shared = std::min(count, size_t(cols));
        for (size_t c = 0; c < shared; ++c) {
            const std::string_view token = cells[c + skip];
            const int64_t col = int64_t(c + skip) + 1;
            if (token.empty())
                return reader.Refuse(number, col, kEmptyCellProblem);
            double value = 0.0;
            const TCellKind kind = ReadCellNumber(token, policy.Separator, policy.NonFinite, value);
            if (kind == TCellKind::Fraction)
                exact = true;
            else if (kind != TCellKind::Number)
                return reader.Refuse(number, col, CellProblem(ReadOf(kind), token));
            else if (token[0] == '0' || token[0] == '-' || token[0] == '+')
                out.LeadingZero = out.LeadingZero || HasLeadingZero(token);
            items[c][size_t(rows)] = value;
        }
        // The length checks come after the shared cells, so a bad cell in a short or long row is
        // reported first.
        if (count < size_t(cols))
            return reader.Refuse(number, int64_t(count + skip) + 1, ShortRowProblem(int64_t(count), cols));
        if (count > size_t(cols))
            return reader.Refuse(number, cols + int64_t(skip) + 1, LongRowProblem(cols));
        ++rows;
        // done counts cells, so cancellation is polled every 65536 cells whatever the row width.
        if ((done += size_t(cols)) >= kCancelStride) {
            done = 0;
            CheckCancel();
        }
    } while (source.Next(cells, number));
    // Trims each column from bound down to the rows actually read.
    for (auto& column : items)
        column.resize(size_t(rows));

    TSimpMatrix& data = out.Matrix.Data;
    data.ColCount = int32_t(cols);
    data.RowCount = int32_t(rows);
    if (exact) {
        // Every cell again, exactly: a decimal as written, a fraction as it is.
        auto r = NewRationals(int32_t(cols), int32_t(rows));
        // Rewind replays the rows from the start; a header row is read past here, and a label
        // column is passed over through skip.
        source.Rewind();
        if (header)
            source.Next(cells, number);
        for (int64_t j = 0; j < rows; ++j) {
            source.Next(cells, number);
            for (int64_t c = 0; c < cols; ++c) {
                const std::string_view token = cells[size_t(c) + skip];
                fmpq* q = r->At(int32_t(c), int32_t(j));
                // A non-finite value gets its own message, because a rational has no infinity.
                if (!ReadCellRational(token, policy.Separator, q)) {
                    double value = 0.0;
                    const bool infinite = ReadNonFinite(token, value);
                    return reader.Refuse(number, c + int64_t(skip) + 1,
                                         infinite ? "«" + ShownToken(token)
                                                        + "» — не конечное число, а среди дробей бывают только конечные."
                                                  : CellProblem(TCellRead::NotANumber, token));
                }
                // Each double is replaced by the nearest double to the rational.
                items[size_t(c)][size_t(j)] = RoundRational(q);
            }
            if ((done += size_t(cols)) >= kCancelStride) {
                done = 0;
                CheckCancel();
            }
        }
        data.Exact = std::move(r);
    }
    data.Items = std::move(items);
    // A skipped header or label column makes the outcome an Offer rather than a plain Matrix.
    out.Kind = header || labels ? TRowsOutcome::TKind::Offer : TRowsOutcome::TKind::Matrix;
    out.HeaderSkipped = header;
    out.LabelsSkipped = labels;
    // INT64_MAX in both fields means no cell failed.
    out.FailRow = INT64_MAX;
    out.FailCol = INT64_MAX;
    return std::move(out);
}
