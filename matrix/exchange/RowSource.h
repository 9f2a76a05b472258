#pragma once
// Rows of cell texts, as every notation's reader hands them on: the one
// place where cells become a matrix (ReadRows.h) does not care whether they
// came from spreadsheet text, a Python list, LaTeX or an HTML table.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

class TRowSource {
public:
    virtual ~TRowSource() = default;
    // The next row's cells (an empty view is an empty cell; the views live
    // until the next call) and the row's number for messages, from 1.
    // False at the end.
    virtual bool Next(std::vector<std::string_view>& cells, int64_t& number) = 0;
    // At most this many rows remain: the storage is sized by it.
    virtual int64_t RowsLeft() const = 0;
    // Back to the first row, for a second reading of the same cells.
    virtual void Rewind() = 0;
};

// Rows already split, as the notations' readers build them.
class TGridSource : public TRowSource {
public:
    std::vector<std::vector<std::string_view>> Rows;
    // The number of each row for messages, when it is not its place (a
    // table's line in the text); empty: 1, 2, 3...
    std::vector<int64_t> Numbers;
    // Cell texts the reader rewrote ("\frac{1}{3}" as "1/3"); the views point here.
    std::deque<std::string> Storage;

    bool Next(std::vector<std::string_view>& cells, int64_t& number) override
    {
        if (next_ == Rows.size())
            return false;
        cells = Rows[next_];
        number = Numbers.empty() ? int64_t(next_) + 1 : Numbers[next_];
        ++next_;
        return true;
    }
    int64_t RowsLeft() const override { return int64_t(Rows.size() - next_); }
    void Rewind() override { next_ = 0; }

private:
    size_t next_ = 0;
};
