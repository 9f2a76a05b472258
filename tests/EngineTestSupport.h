#pragma once
// Small helpers for the engine tests: matrices written by rows, and a
// recorder that takes the place of the engine's message box.

#include <QTest>

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Matrix.h"
#include "MessageHandler.h"

// Rows as the grid shows them: {{1, 2}, {3, 4}} has (1,1) = 1, (2,1) = 2.
inline TMatrix ByRows(std::initializer_list<std::initializer_list<double>> rows)
{
    TMatrix m;
    const int32_t rowCount = int32_t(rows.size());
    const int32_t colCount = rowCount ? int32_t(rows.begin()->size()) : 0;
    m.SetSize(colCount, rowCount);
    int32_t j = 1;
    for (const auto& row : rows) {
        int32_t i = 1;
        for (double v : row)
            m.Data.Items[size_t(i++ - 1)][size_t(j - 1)] = v;
        ++j;
    }
    return m;
}

// Element values by rows, for comparing results.
inline std::vector<std::vector<double>> RowsOf(const TMatrix& m)
{
    std::vector<std::vector<double>> rows(size_t(m.Data.RowCount), std::vector<double>(size_t(m.Data.ColCount)));
    for (int32_t i = 0; i < m.Data.ColCount; ++i)
        for (int32_t j = 0; j < m.Data.RowCount; ++j)
            rows[size_t(j)][size_t(i)] = m.Data.Items[size_t(i)][size_t(j)];
    return rows;
}

inline std::vector<std::vector<double>> Rows(std::initializer_list<std::initializer_list<double>> rows)
{
    std::vector<std::vector<double>> out;
    for (const auto& r : rows)
        out.emplace_back(r);
    return out;
}

class TMessageRecorder {
public:
    TMessageRecorder()
    {
        Previous = SetEngineMessageHandler([this](const std::string& text, const std::string& caption) {
            Shown.emplace_back(text, caption);
        });
    }
    ~TMessageRecorder() { SetEngineMessageHandler(Previous); }
    TMessageRecorder(const TMessageRecorder&) = delete;
    TMessageRecorder& operator=(const TMessageRecorder&) = delete;

    std::vector<std::pair<std::string, std::string>> Shown;

private:
    EngineMessageHandler Previous;
};

inline QString Q(const std::string& s) { return QString::fromStdString(s); }

// Rows separated by ';', elements by blanks, each a fraction or a decimal
// ("1/2 -0.25; 3 4"), as an exact matrix made element by element.
inline TMatrix ExactByRows(const std::string& rowsText)
{
    std::vector<std::vector<TFraction>> rows;
    std::stringstream rowStream(rowsText);
    for (std::string row; std::getline(rowStream, row, ';');) {
        std::stringstream fields(row);
        rows.emplace_back();
        for (std::string field; fields >> field;) {
            const auto value = ParseFraction(field);
            if (!value)
                qFatal("bad number %s", field.c_str());
            rows.back().push_back(*value);
        }
        if (rows.back().empty())
            rows.pop_back();
    }
    TMatrix m;
    m.SetSize(rows.empty() ? 0 : int32_t(rows[0].size()), int32_t(rows.size()));
    m.MakeExact();
    for (size_t j = 0; j < rows.size(); ++j)
        for (size_t i = 0; i < rows[j].size(); ++i)
            m.SetExactElement(int32_t(i), int32_t(j), rows[j][i]);
    return m;
}

// An exact matrix written back in the form ExactByRows reads, after checking
// that each double is its fraction rounded (a text that says which is not,
// otherwise); "plain" for a plain matrix.
inline std::string ExactText(const TMatrix& m)
{
    if (!m.IsExact())
        return "plain";
    std::string out;
    for (int32_t j = 0; j < m.Data.RowCount; ++j) {
        if (j > 0)
            out += "; ";
        for (int32_t i = 0; i < m.Data.ColCount; ++i) {
            const TFraction f = m.ExactElement(i, j);
            if (std::bit_cast<uint64_t>(m.Data.Items[size_t(i)][size_t(j)])
                != std::bit_cast<uint64_t>(FractionToDouble(f)))
                return "double of " + FractionText(f) + " is not its rounding";
            out += (i > 0 ? " " : "") + FractionText(f);
        }
    }
    return out;
}
