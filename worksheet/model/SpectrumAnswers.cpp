/*
 * Builds the answers of the spectrum commands: texts for message boxes, matrices for tiles, and
 * named factors. Where ExactSpectrumApplies, the exact spectrum's text is used. Otherwise the
 * floating results give a message listing at most kShownFloatingEigenvalues values and offering a
 * matrix to make. Every written text passes through KeptTogether, which turns chosen spaces into
 * no-break spaces so that boxes wrap only between terms and groups. A failed computation gives an
 * empty value or no factors.
 */
#include "SpectrumAnswers.h"

#include <algorithm>

#include "Decompositions.h"
#include "FloatingSpectrumNote.h"
#include "NumberText.h"
#include "QuadraticForms.h"
#include "SimilarForms.h"
#include "Spectrum.h"

namespace {

// Lines are joined with newlines between them and none at the end.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : "\n") + line;
    return out;
}

// Declared ahead because FloatingValue uses it before its definition.
TMessageValue WrittenValue(const std::string& text);

// "λ₁ ≈ 0,5", "λ₂ ≈ 1 − 2i": the k-th eigenvalue (from 0) of the
// floating-point answer, in the words of the exact spectrum's approximate roots.
std::string FloatingEigenvalueLine(const TMatrix& values, int32_t k, char separator)
{
    TEigenvalue e;
    e.Form = TEigenvalueForm::Approximate;
    // Column 0 holds real parts and the optional column 1 imaginary parts; k is the row.
    e.Re = values.Data.Items[0][size_t(k)];
    e.Im = values.Data.ColCount > 1 ? values.Data.Items[1][size_t(k)] : 0.0;
    // Subscripts count from 1, so row 0 is λ₁.
    return "λ" + SubscriptDigits(uint64_t(k) + 1) + " " + EigenvalueValueText(e, separator);
}

// The floating-point answer's message: why it is not exact, the eigenvalues,
// what the tile offered holds, and the note on unresolved eigenvalues.
TMessageValue FloatingValue(TMatrix& a, const TMatrix& values, const char* what, const char* tile,
                            std::shared_ptr<TMatrix> offered, char separator)
{
    const std::string n = std::to_string(kMaxExactSpectrumSize);
    std::vector<std::string> lines{"Точный ответ даётся для матриц не больше " + n + " × " + n + "; " + what
                                   + " этой матрицы вычислены с плавающей точкой:"};
    const int32_t count = values.Data.RowCount;
    // Beyond the shown limit, one summary line counts the rest. With the limit L and L+3 values, L
    // lines appear, then "… и ещё 3.".
    for (int32_t k = 0; k < std::min(count, int32_t(kShownFloatingEigenvalues)); ++k)
        lines.push_back(FloatingEigenvalueLine(values, k, separator));
    if (count > kShownFloatingEigenvalues)
        lines.push_back("… и ещё " + std::to_string(count - kShownFloatingEigenvalues) + ".");
    lines.push_back(tile);
    // The unresolved-eigenvalues note is added only when it is not empty.
    if (const std::string note = UnresolvedEigenvaluesNote(a, values, separator); !note.empty())
        lines.push_back(note);
    TMessageValue value = WrittenValue(Joined(lines));
    value.Offered = std::move(offered);
    return value;
}

bool AllRational(const TSpectrum& s)
{
    // Every eigenvalue must be rational and have a basis; an empty spectrum passes.
    return std::all_of(s.Eigenvalues.begin(), s.Eigenvalues.end(),
                       [](const TEigenvalue& e) { return e.Form == TEigenvalueForm::Rational && e.Basis; });
}

// Every eigenvalue's basis side by side, exactly.
std::unique_ptr<TMatrix> BasesSideBySide(const TSpectrum& s, int32_t n)
{
    // One output column per basis vector of each eigenvalue, with n rows.
    int32_t columns = 0;
    for (const TEigenvalue& e : s.Eigenvalues)
        columns += e.Basis->Data.ColCount;
    auto out = std::make_unique<TMatrix>();
    out->SetSize(columns, n);
    // Made exact before the exact elements are set.
    out->MakeExact();
    int32_t at = 0;
    for (const TEigenvalue& e : s.Eigenvalues)
        for (int32_t c = 0; c < e.Basis->Data.ColCount; ++c, ++at)
            for (int32_t r = 0; r < n; ++r)
                out->SetExactElement(at, r, e.Basis->ExactElement(c, r));
    return out;
}

// The longest parenthesised group kept on one line, in characters: a factor
// "(λ − 11)", a vector "(0, 2, −1)"; a longer one may wrap as any text.
constexpr size_t kKeptGroup = 30;

// A sign keeps the term after it: a long polynomial wraps before "− 22",
// never between the two.
std::string SignsKeepTerms(std::string text)
{
    for (const char* sign : {"− ", "+ ", "± "}) {
        const std::string from = sign;
        // The space after the sign becomes U+00A0. The search resumes past the replacement, which
        // is longer in bytes than the text it replaced.
        const std::string to = from.substr(0, from.size() - 1) + "\u00A0";
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// The spaces of each short parenthesised group made non-breaking, so that a
// message box wraps its lines between factors and vectors, never inside one
// ("(λ −" above "2)"); and each sign kept with its term.
std::string KeptTogether(const std::string& input)
{
    const std::string text = SignsKeepTerms(input);
    std::string out;
    for (size_t k = 0; k < text.size();) {
        // A group starts only at '(' and ends at the first ')' after it. If another '(' comes
        // before that ')', this '(' is copied as plain text, so the inner group is handled on its
        // own.
        const size_t close = text[k] == '(' ? text.find(')', k) : std::string::npos;
        const size_t open = close == std::string::npos ? std::string::npos : text.find('(', k + 1);
        if (close == std::string::npos || (open != std::string::npos && open < close)) {
            out += text[k++];
            continue;
        }
        std::string group = text.substr(k, close + 1 - k);
        // Counts characters, not bytes, by skipping UTF-8 continuation bytes. "(λ − 11)" counts as
        // 8.
        const size_t characters = size_t(std::count_if(group.begin(), group.end(), [](char c) {
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        }));
        // A group over kKeptGroup characters keeps its ordinary spaces.
        if (characters <= kKeptGroup)
            for (size_t at = group.find(' '); at != std::string::npos; at = group.find(' ', at))
                group.replace(at, 1, "\u00A0");
        out += group;
        k = close + 1;
    }
    return out;
}

// An answer written out in full.
TMessageValue WrittenValue(const std::string& text)
{
    TMessageValue value;
    value.Written = KeptTogether(text);
    return value;
}

TFactor Factor(const char* name, TMatrix&& matrix, std::string meaning = {}, const char* offer = nullptr)
{
    TFactor f;
    f.Name = name;
    f.Matrix = std::move(matrix);
    f.Meaning = std::move(meaning);
    f.Offer = offer;
    return f;
}

} // namespace

TMessageValue EigenvaluesValue(TMatrix& a, char separator)
{
    if (ExactSpectrumApplies(a)) {
        const std::optional<TSpectrum> s = ExactSpectrum(a);
        // No exact spectrum gives an empty value, without a floating attempt.
        return s ? WrittenValue(EigenvaluesText(*s, separator)) : TMessageValue{};
    }
    std::shared_ptr<TMatrix> values = ::Eigenvalues(a);
    if (!values)
        return {};
    // A second column means imaginary parts, so the answer names a matrix rather than a column.
    return FloatingValue(a, *values, "собственные значения",
                         values->Data.ColCount > 1 ? "Действительные и мнимые части всех их — в матрице, которую "
                                                     "можно сделать."
                                                   : "Все они — в столбце, который можно сделать.",
                         values, separator);
}

TMessageValue EigenvectorsValue(TMatrix& a, char separator)
{
    if (ExactSpectrumApplies(a)) {
        const std::optional<TSpectrum> s = ExactSpectrum(a);
        return s ? WrittenValue(EigenvectorsText(*s, separator)) : TMessageValue{};
    }
    std::optional<TEigenDecomposition> d = ::EigenDecomposition(a);
    if (!d)
        return {};
    // The vectors move into the shared matrix that becomes the offer.
    auto vectors = std::make_shared<TMatrix>(std::move(d->Vectors));
    return FloatingValue(a, d->Values, "собственные значения и векторы",
                         "Собственные векторы единичной длины — столбцы матрицы, которую можно сделать, в порядке "
                         "собственных значений.",
                         vectors, separator);
}

TMessageValue SylvesterValue(TMatrix& a, char separator)
{
    const std::optional<TSylvester> result = SylvesterCriterion(a);
    return result ? WrittenValue(SylvesterText(*result, separator)) : TMessageValue{};
}

std::unique_ptr<TMatrix> EigenvectorsTile(TMatrix& a)
{
    if (ExactSpectrumApplies(a)) {
        const std::optional<TSpectrum> s = ExactSpectrum(a);
        if (!s)
            return nullptr;
        // Only an all-rational spectrum yields exact bases; other spectra, and matrices too large
        // for the exact spectrum, get the floating eigenvectors.
        if (AllRational(*s))
            return BasesSideBySide(*s, a.Data.RowCount);
    }
    return ::Eigenvectors(a);
}

std::vector<TFactor> DiagonalFactors(TMatrix& a)
{
    // No similarity gives no factors.
    std::optional<TSimilarity> d = ::Diagonalize(a);
    if (!d)
        return {};
    std::vector<TFactor> factors;
    factors.push_back(Factor("P", std::move(d->P)));
    factors.push_back(Factor("D", std::move(d->Form)));
    return factors;
}

std::vector<TFactor> JordanFormFactors(TMatrix& a)
{
    std::optional<TSimilarity> j = ::JordanForm(a);
    if (!j)
        return {};
    std::vector<TFactor> factors;
    factors.push_back(Factor("P", std::move(j->P)));
    factors.push_back(Factor("J", std::move(j->Form)));
    return factors;
}

std::vector<TFactor> OrthogonalFactors(TMatrix& a)
{
    std::optional<TGramSchmidt> g = ::GramSchmidt(a);
    if (!g)
        return {};
    std::vector<TFactor> factors;
    factors.push_back(Factor("U", std::move(g->Orthogonal), "ортогональные столбцы"));
    // Q, with its question, is added only when normalised columns exist.
    if (g->Orthonormal)
        factors.push_back(Factor("Q", std::move(*g->Orthonormal), "нормированные столбцы",
                                 "Длины всех столбцов рациональны. Сделать также матрицу из нормированных столбцов?"));
    return factors;
}
