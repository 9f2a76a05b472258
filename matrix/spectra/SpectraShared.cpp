// What the exact answers of the spectra library share (SpectraShared.h).
#include "SpectraShared.h"

#include <cmath>

#include "NumberText.h"
#include "Spectrum.h"

std::string SpectrumTooLargeMessage()
{
    const std::string n = std::to_string(kMaxExactSpectrumSize);
    return "Точные собственные значения находятся для матриц не больше " + n + " × " + n + ".";
}

std::shared_ptr<const TRationals> ReadSquareForSpectrum(TMatrix& a, TFractionReading& reading)
{
    // The checks run in a fixed order (shape, then emptiness, then size), and only the first one
    // that fails sets ErrorText before null is returned.
    if (!a.IsSquare()) {
        a.ErrorText = kSpectrumNotSquare;
        return nullptr;
    }
    if (a.Data.ColCount == 0) {
        a.ErrorText = kSpectrumEmpty;
        return nullptr;
    }
    if (a.Data.ColCount > kMaxExactSpectrumSize) {
        a.ErrorText = SpectrumTooLargeMessage();
        return nullptr;
    }
    return ReadRationals(a, true, &reading);
}

std::string WithMinus(std::string text)
{
    // Only a leading hyphen is replaced, so "−5" and "−1/2" come out, while a hyphen elsewhere in
    // the text stays as it is.
    if (!text.empty() && text[0] == '-')
        text.replace(0, 1, "−");
    return text;
}

std::string FractionWord(const TFraction& f) { return WithMinus(FractionText(f)); }

std::string DecimalWord(double x, char separator) { return WithMinus(FormatGeneral(x, 15, separator)); }

std::string ComplexWord(std::complex<double> z, char separator)
{
    if (z.imag() == 0)
        return DecimalWord(z.real(), separator);
    // A unit imaginary part drops its number: 1 and −1 both give "i", so −i becomes "−i" through
    // the next branch, and 2.5 with ',' gives "2,5i".
    const std::string im = (std::fabs(z.imag()) == 1 ? "" : DecimalWord(std::fabs(z.imag()), separator)) + "i";
    if (z.real() == 0)
        return (z.imag() < 0 ? "−" : "") + im;
    // The sign goes between the parts and the magnitude goes into im: (0.5, −0.25) with ',' gives
    // "0,5 − 0,25i".
    return DecimalWord(z.real(), separator) + (z.imag() < 0 ? " − " : " + ") + im;
}

std::string JoinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const auto& line : lines)
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

std::string ElementIndex(int32_t row, int32_t col, int32_t size)
{
    // Rows and columns count from 0 here: (0, 1) in a 3 × 3 matrix gives "₁₂", and (10, 2) in a 12
    // × 12 matrix gives "₁₁,₃".
    return SubscriptDigits(uint64_t(row + 1)) + (size >= 10 ? "," : "") + SubscriptDigits(uint64_t(col + 1));
}

