// Eigenvalues the floating-point spectrum cannot resolve (FloatingSpectrumNote.h).
#include "FloatingSpectrumNote.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numeric>

#include "Decompositions.h"
#include "SpectraShared.h"

namespace {

// The margin over the first-order estimate: the constants of perturbation
// theory (the condition of the eigenvectors, of the Jordan basis) are of
// order one for the matrices a student types, and a false "may be" costs less
// than a missed one.
constexpr double kSafety = 10.0;
// The widest reach looked for, as a part of ‖A‖. The reach of multiplicity m
// grows as (n·eps)^(1/m): for a 21 x 21 matrix it is 2‖A‖ at m = 21, wider
// than the whole spectrum (every eigenvalue lies within ‖A‖ of 0), so every
// spectrum would read as one eigenvalue of multiplicity n, which tells the
// student nothing. Multiplicities that far out of reach are not looked for:
// the note keeps to values within a hundredth of ‖A‖ of each other.
constexpr double kWidestReach = 1e-2;

bool Symmetric(const TMatrix& a)
{
    const int32_t n = a.Data.ColCount;
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (a.Data.Items[size_t(i)][size_t(j)] != a.Data.Items[size_t(j)][size_t(i)])
                return false;
    return true;
}

// The components of the graph "closer than `reach`" among the unassigned.
std::vector<std::vector<int32_t>> Components(const std::vector<std::complex<double>>& values,
                                             const std::vector<bool>& assigned, double reach)
{
    const int32_t n = int32_t(values.size());
    std::vector<int32_t> parent(static_cast<size_t>(n));
    std::iota(parent.begin(), parent.end(), 0);
    auto root = [&](int32_t x) {
        while (parent[size_t(x)] != x)
            x = parent[size_t(x)] = parent[size_t(parent[size_t(x)])];
        return x;
    };
    for (int32_t i = 0; i < n; ++i)
        for (int32_t j = i + 1; j < n; ++j)
            if (!assigned[size_t(i)] && !assigned[size_t(j)] && std::abs(values[size_t(i)] - values[size_t(j)]) <= reach)
                parent[size_t(root(i))] = root(j);
    std::vector<std::vector<int32_t>> groups(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i)
        if (!assigned[size_t(i)])
            groups[size_t(root(i))].push_back(i);
    std::erase_if(groups, [](const auto& g) { return g.empty(); });
    return groups;
}

} // namespace

std::vector<std::vector<int32_t>> UnresolvedEigenvalues(TMatrix& a, const TMatrix& eigenvalues)
{
    const int32_t n = a.Data.ColCount;
    if (!a.IsSquare() || eigenvalues.Data.RowCount != n || eigenvalues.Data.ColCount < 1 || n < 2)
        return {};
    for (const auto& column : a.Data.Items)
        for (double v : column)
            if (!std::isfinite(v))
                return {};
    std::vector<std::complex<double>> values;
    for (int32_t k = 0; k < n; ++k)
        values.emplace_back(eigenvalues.Data.Items[0][size_t(k)],
                            eigenvalues.Data.ColCount > 1 ? eigenvalues.Data.Items[1][size_t(k)] : 0.0);
    const double norm = Norm(a, TNorm::Frobenius);
    const double backward = double(n) * std::numeric_limits<double>::epsilon();
    const bool symmetric = Symmetric(a);
    // From the largest possible multiplicity down, so that a triple root's
    // three values, farther apart than a double root's reach, stay one group.
    std::vector<bool> assigned(static_cast<size_t>(n), false);
    std::vector<std::vector<int32_t>> out;
    for (int32_t m = n; m >= 2; --m) {
        const double reach = kSafety * norm * (symmetric ? backward : std::pow(backward, 1.0 / m));
        if (reach > kWidestReach * norm)
            continue;
        for (auto& group : Components(values, assigned, reach)) {
            if (int32_t(group.size()) < m)
                continue;
            for (int32_t k : group)
                assigned[size_t(k)] = true;
            out.push_back(std::move(group));
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

std::string UnresolvedEigenvaluesNote(TMatrix& a, const TMatrix& eigenvalues, char separator)
{
    std::vector<std::string> lines;
    for (const auto& group : UnresolvedEigenvalues(a, eigenvalues)) {
        std::string names;
        for (size_t k = 0; k < group.size(); ++k) {
            const int32_t row = group[k];
            const double im = eigenvalues.Data.ColCount > 1 ? eigenvalues.Data.Items[1][size_t(row)] : 0.0;
            names += std::string(k == 0 ? "" : k + 1 == group.size() ? " и " : ", ")
                + ComplexWord({eigenvalues.Data.Items[0][size_t(row)], im}, separator);
        }
        lines.push_back("Собственные значения " + names
                        + " различаются меньше, чем позволяет точность вычисления с плавающей точкой: возможно, это "
                          "одно собственное значение кратности "
                        + std::to_string(group.size()) + ".");
    }
    return JoinLines(lines);
}
