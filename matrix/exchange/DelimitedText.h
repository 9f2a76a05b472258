#pragma once
// Spreadsheet text and CSV as rows of cells: one line per row ("\n" or
// "\r\n"), cells separated by tabs, semicolons, runs of spaces, and commas
// when they are not the decimal mark. A field in double quotes is one cell
// whatever it holds ("-2,5", "Столбец 1"); a separator at the end of a line
// ends its last cell and makes no empty one. Blank lines before the first
// row and after the last are no rows.
//
// Without quotes, a trailing separator or leading blank lines this is the
// splitting paste has always done, cell for cell.

#include <cstdint>
#include <string_view>
#include <vector>

#include "RowSource.h"

class TDelimitedSource : public TRowSource {
public:
    TDelimitedSource(std::string_view text, bool commaSeparates);

    bool Next(std::vector<std::string_view>& cells, int64_t& number) override;
    int64_t RowsLeft() const override { return rowsLeft_; }
    void Rewind() override;

    // Whether some field between separators held more than one cell (split
    // by spaces): a text whose commas are one of several separators.
    bool SpacesSplitFields() const { return spacesSplitFields_; }

private:
    void Split(std::string_view line, std::vector<std::string_view>& cells);

    std::string_view text_;
    size_t first_ = 0;          // the first row's line
    int64_t firstNumber_ = 1;
    int64_t rows_ = 0;
    size_t next_ = 0;
    int64_t number_ = 0;
    int64_t rowsLeft_ = 0;
    bool separators_[256] = {};
    bool spacesSplitFields_ = false;
};

// Whether a line holds only spaces (after its "\r").
bool IsBlankLine(std::string_view line);
