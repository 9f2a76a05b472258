// The diagonal and the Jordan form in exact rationals (SimilarForms.h).
#include "SimilarForms.h"

#include "ExactForms.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <flint/fmpq_mat.h>

#include "Cancel.h"
#include "QuadraticField.h"
#include "SpectraShared.h"
#include "Spectrum.h"

namespace {

const char* const kJordanNotRational = "Жорданова форма строится в рациональных числах, а ";

// "один собственный вектор", "2 собственных вектора", "5 собственных векторов".
std::string EigenvectorCount(int32_t g)
{
    if (g == 1)
        return "один собственный вектор";
    const int32_t last = g % 10;
    const bool teen = g % 100 >= 11 && g % 100 <= 14;
    if (last == 1 && !teen)
        return std::to_string(g) + " линейно независимый собственный вектор";
    if (last >= 2 && last <= 4 && !teen)
        return std::to_string(g) + " линейно независимых собственных вектора";
    return std::to_string(g) + " линейно независимых собственных векторов";
}

// What names the eigenvalues of one factor after "Собственному"/"Собственным":
// "значению 2", "значениям (5 ± √33)/2", "значениям — корням многочлена
// λ³ − λ − 1 —" (the last with its own dashes).
std::string EigenvalueNames(const TSpectrum& s, const TEigenvalue& e)
{
    if (e.Form == TEigenvalueForm::Rational)
        return "значению " + QuadraticNumberText(e.Exact);
    if (e.Form == TEigenvalueForm::Quadratic)
        return "значениям " + QuadraticPairText(e.Exact);
    return "значениям — корням многочлена " + PolynomialText(s.Factors[size_t(e.Factor)].Coefficients) + " —";
}

// The first eigenvalue (in the spectrum's order) with fewer eigenvectors than
// its multiplicity, as the refusal says it; "" when there is none.
std::string DefectMessage(const TSpectrum& s)
{
    for (const TEigenvalue& e : s.Eigenvalues) {
        if (e.Geometric >= e.Multiplicity)
            continue;
        const bool single = e.Form == TEigenvalueForm::Rational;
        return std::string(single ? "Собственному " : "Собственным ") + EigenvalueNames(s, e) + " кратности " + std::to_string(e.Multiplicity)
            + (single ? " отвечает " + EigenvectorCount(e.Geometric)
                      : (e.Geometric == 1 ? " отвечает по одному собственному вектору"
                                          : " отвечает по " + std::to_string(e.Geometric)
                                 + " линейно независимых собственных вектора"))
            + " — матрица не диагонализируема.";
    }
    return "";
}

// The words for the first eigenvalues that are not rational: "собственные
// значения 1 ± 2i комплексные", "среди собственных значений — корней
// многочлена λ³ − λ − 1 — есть комплексные"; with `complexOnly` the complex
// ones only. "" when every eigenvalue is rational (or real).
std::string NotRationalWords(const TSpectrum& s, bool complexOnly)
{
    for (const TEigenvalue& e : s.Eigenvalues) {
        if (e.Form == TEigenvalueForm::Rational || (complexOnly && e.Im == 0))
            continue;
        const bool complex = e.Im != 0;
        if (e.Form == TEigenvalueForm::Quadratic)
            return "собственные значения " + QuadraticPairText(e.Exact) + (complex ? " комплексные" : " иррациональны");
        const std::string factor = PolynomialText(s.Factors[size_t(e.Factor)].Coefficients);
        // A higher factor may have real roots beside complex ones; all of its
        // roots are irrational.
        if (complex)
            return "среди собственных значений — корней многочлена " + factor + " — есть комплексные";
        return "собственные значения — корни многочлена " + factor + " — иррациональны";
    }
    return "";
}

// The sentence's first letter in capitals (the words above start with a
// Cyrillic "с").
std::string Capitalized(const std::string& text)
{
    const std::string small = "с";
    if (text.rfind(small, 0) == 0)
        return "С" + text.substr(small.size());
    return text;
}

// One column of `m` into `column` of `target` (both n rows).
void SetColumn(fmpq_mat_t target, slong column, const fmpq_mat_t m, slong from)
{
    for (slong r = 0; r < fmpq_mat_nrows(target); ++r)
        fmpq_set(fmpq_mat_entry(target, r, column), fmpq_mat_entry(m, r, from));
}

slong RankOf(const fmpq_mat_t m)
{
    if (fmpq_mat_ncols(m) == 0 || fmpq_mat_nrows(m) == 0)
        return 0;
    TRationals echelon(int32_t(fmpq_mat_ncols(m)), int32_t(fmpq_mat_nrows(m)));
    return fmpq_mat_rref(echelon.M, m);
}

// The columns of `m` side by side with those of `more`.
std::shared_ptr<TRationals> Beside(const TRationals& m, const TRationals& more)
{
    auto out = NewRationals(m.Cols() + more.Cols(), m.Rows());
    for (int32_t c = 0; c < m.Cols(); ++c)
        SetColumn(out->M, c, m.M, c);
    for (int32_t c = 0; c < more.Cols(); ++c)
        SetColumn(out->M, m.Cols() + c, more.M, c);
    return out;
}

// The chains of generalised eigenvectors of the rational eigenvalue λ of
// algebraic multiplicity m, each as its columns N^(k−1)v, …, v, the longest
// first.
std::vector<std::shared_ptr<TRationals>> JordanChains(const TRationals& a, const fmpq_t lambda, int32_t m)
{
    const int32_t n = a.Cols();
    TRationals nMatrix(n, n);
    fmpq_mat_set(nMatrix.M, a.M);
    for (int32_t k = 0; k < n; ++k)
        fmpq_sub(nMatrix.At(k, k), nMatrix.At(k, k), lambda);
    // ker N ⊂ ker N² ⊂ … up to the generalised eigenspace of dimension m.
    std::vector<std::shared_ptr<TRationals>> kernels = {NewRationals(0, n)};
    auto power = CopyOf(nMatrix);
    for (;;) {
        CheckCancel();
        kernels.push_back(KernelRationals(*power));
        if (kernels.back()->Cols() >= m)
            break;
        auto next = NewRationals(n, n);
        fmpq_mat_mul(next->M, power->M, nMatrix.M);
        power = next;
    }
    const int32_t levels = int32_t(kernels.size()) - 1;

    // Top down: at level k the tops of new chains are vectors of ker N^k
    // independent of ker N^(k−1) and of the images of the longer chains there.
    struct TChain {
        std::shared_ptr<TRationals> Top;   // n x 1
        int32_t Length;
    };
    std::vector<TChain> chains;
    for (int32_t k = levels; k >= 1; --k) {
        auto span = CopyOf(*kernels[size_t(k - 1)]);
        for (const TChain& chain : chains) {
            // N^(length − k) · top lies in ker N^k.
            auto image = CopyOf(*chain.Top);
            for (int32_t j = 0; j < chain.Length - k; ++j) {
                auto next = NewRationals(1, n);
                fmpq_mat_mul(next->M, nMatrix.M, image->M);
                image = next;
            }
            span = Beside(*span, *image);
        }
        slong rank = RankOf(span->M);
        const TRationals& level = *kernels[size_t(k)];
        for (int32_t c = 0; c < level.Cols(); ++c) {
            auto candidate = NewRationals(1, n);
            SetColumn(candidate->M, 0, level.M, c);
            auto wider = Beside(*span, *candidate);
            const slong widerRank = RankOf(wider->M);
            if (widerRank == rank)
                continue;
            span = wider;
            rank = widerRank;
            chains.push_back({candidate, k});
        }
    }

    std::vector<std::shared_ptr<TRationals>> out;
    for (const TChain& chain : chains) {
        auto columns = NewRationals(chain.Length, n);
        auto vector = CopyOf(*chain.Top);
        for (int32_t j = chain.Length - 1; j >= 0; --j) {
            SetColumn(columns->M, j, vector->M, 0);
            auto next = NewRationals(1, n);
            fmpq_mat_mul(next->M, nMatrix.M, vector->M);
            vector = next;
        }
        // One factor for the whole chain keeps N·(column j) = column j − 1.
        std::vector<fmpq*> numbers;
        for (int32_t j = 0; j < chain.Length; ++j)
            for (int32_t r = 0; r < n; ++r)
                numbers.push_back(columns->At(j, r));
        ScaleToCoprimeIntegers(numbers.data(), nullptr, slong(numbers.size()), true);
        out.push_back(columns);
    }
    std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x->Cols() > y->Cols(); });
    return out;
}

} // namespace

std::optional<TSimilarity> Diagonalize(TMatrix& a)
{
    const auto spectrum = ExactSpectrum(a);
    if (!spectrum)
        return std::nullopt;
    const TSpectrum& s = *spectrum;
    if (std::string defect = DefectMessage(s); !defect.empty()) {
        a.ErrorText = defect;
        return std::nullopt;
    }
    if (std::string complex = NotRationalWords(s, true); !complex.empty()) {
        a.ErrorText = Capitalized(complex) + ": над вещественными числами матрица не диагонализируема.";
        return std::nullopt;
    }
    if (std::string irrational = NotRationalWords(s, false); !irrational.empty()) {
        a.ErrorText = Capitalized(irrational)
            + ": над рациональными числами матрица не диагонализируема (P и D не записать дробями).";
        return std::nullopt;
    }
    const int32_t n = a.Data.ColCount;
    auto p = NewRationals(n, n);
    auto d = NewRationals(n, n);
    int32_t column = 0;
    TFmpq value;
    for (const TEigenvalue& e : s.Eigenvalues) {
        RationalOfFraction(e.Exact.A, value.v);
        for (int32_t t = 0; t < e.Geometric; ++t, ++column) {
            fmpq_set(d->At(column, column), value.v);
            for (int32_t r = 0; r < n; ++r)
                fmpq_set(p->At(column, r), e.Basis->Data.Exact->At(t, r));
        }
    }
    TSimilarity out;
    out.P = std::move(*ExactMatrix(std::move(p)));
    out.Form = std::move(*ExactMatrix(std::move(d)));
    return out;
}

std::optional<TSimilarity> JordanForm(TMatrix& a)
{
    TFractionReading reading;
    const auto r = ReadSquareForSpectrum(a, reading);
    if (!r)
        return std::nullopt;
    const auto spectrum = ExactSpectrum(a);
    if (!spectrum)
        return std::nullopt;
    const TSpectrum& s = *spectrum;
    if (std::string words = NotRationalWords(s, false); !words.empty()) {
        a.ErrorText = kJordanNotRational + words + ".";
        return std::nullopt;
    }
    const int32_t n = a.Data.ColCount;
    auto p = NewRationals(n, n);
    auto j = NewRationals(n, n);
    int32_t column = 0;
    TFmpq value;
    for (const TEigenvalue& e : s.Eigenvalues) {
        RationalOfFraction(e.Exact.A, value.v);
        for (const auto& chain : JordanChains(*r, value.v, e.Multiplicity)) {
            for (int32_t k = 0; k < chain->Cols(); ++k, ++column) {
                fmpq_set(j->At(column, column), value.v);
                if (k > 0)
                    fmpq_one(j->At(column, column - 1));
                SetColumn(p->M, column, chain->M, k);
            }
        }
    }
    TSimilarity out;
    out.P = std::move(*ExactMatrix(std::move(p)));
    out.Form = std::move(*ExactMatrix(std::move(j)));
    return out;
}
