// The line that says how a plain matrix's numbers were read (FractionReading.h).
#include "FractionReading.h"

#include "NumberText.h"

namespace {

// "−0,5" and "−1/2": the typographic minus, as in the program's other texts.
std::string WithMinus(std::string text)
{
    if (!text.empty() && text[0] == '-')
        text.replace(0, 1, "−");
    return text;
}

} // namespace

void TFractionReading::Note(double value, const TFraction& fraction)
{
    if (fraction.Denominator == "1" || Notes.size() > kShown)
        return;
    for (const auto& note : Notes)
        if (note.first == value)
            return;
    Notes.emplace_back(value, fraction);
}

std::string TFractionReading::Line(char separator) const
{
    if (Notes.empty())
        return "";
    std::string line = "Числа матрицы прочитаны как дроби: ";
    for (size_t k = 0; k < Notes.size() && k < kShown; ++k)
        line += (k ? ", " : "") + WithMinus(FormatGeneral(Notes[k].first, 15, separator)) + " → "
            + WithMinus(FractionText(Notes[k].second));
    if (Notes.size() > kShown)
        line += " …";
    return line;
}
