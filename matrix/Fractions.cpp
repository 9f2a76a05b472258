// Rationals as texts and as doubles: parsing, writing, correct rounding to
// double (MPFR) and the simplest rational of a double (continued fractions).
#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include <gmp.h>
#include <mpfr.h>

#include "Rationals.h"

namespace {

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 32; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// A decimal exponent beyond this would make integers of thousands of digits
// from a few characters, so that a small file of such texts could fill the
// memory; such a text is not taken as a number. Every double is written with
// an exponent well within it (10^-324 to 10^308).
constexpr int64_t kMaxDecimalExponent = 1000;


// Digits only, at least one.
bool IsDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), IsDigit);
}

// An optionally signed integer, blanks around it allowed.
bool ParseInteger(std::string_view text, fmpz_t out)
{
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (!IsDigits(text))
        return false;
    if (text.size() <= 18) {
        int64_t value = 0;
        std::from_chars(text.data(), text.data() + text.size(), value);
        fmpz_set_si(out, negative ? -value : value);
        return true;
    }
    const std::string digits(text);
    if (fmpz_set_str(out, digits.c_str(), 10) != 0)
        return false;
    if (negative)
        fmpz_neg(out, out);
    return true;
}

// A decimal as the number input reads it: sign, digits with at most one
// separator ('.' or ','), at least one digit, optional exponent.
bool ParseDecimal(std::string_view text, fmpq_t out)
{
    size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
        negative = text[p] == '-';
        ++p;
    }
    std::string digits;
    int64_t fractionDigits = 0;
    bool seenSeparator = false;
    for (; p < text.size(); ++p) {
        const char c = text[p];
        if (IsDigit(c)) {
            // Leading zeros are left out; after the point they still count.
            if (!(digits.empty() && c == '0'))
                digits += c;
            if (seenSeparator)
                ++fractionDigits;
        } else if ((c == '.' || c == ',') && !seenSeparator) {
            seenSeparator = true;
        } else {
            break;
        }
    }
    const size_t mantissaEnd = p;
    // At least one digit among the mantissa's characters.
    if (std::none_of(text.begin(), text.begin() + ptrdiff_t(mantissaEnd), IsDigit))
        return false;
    int64_t exponent = 0;
    if (p < text.size() && (text[p] == 'e' || text[p] == 'E')) {
        ++p;
        bool negativeExponent = false;
        if (p < text.size() && (text[p] == '+' || text[p] == '-')) {
            negativeExponent = text[p] == '-';
            ++p;
        }
        if (p == text.size() || !IsDigit(text[p]))
            return false;
        for (; p < text.size() && IsDigit(text[p]); ++p)
            if (exponent < 1000000000)
                exponent = exponent * 10 + (text[p] - '0');
        if (negativeExponent)
            exponent = -exponent;
    }
    if (p != text.size())
        return false;
    if (digits.empty()) {
        fmpq_zero(out);
        return true;
    }
    const int64_t power = exponent - fractionDigits;
    if (power > kMaxDecimalExponent || power < -kMaxDecimalExponent)
        return false;
    TFmpz num;
    TFmpz den;
    if (fmpz_set_str(num.v, digits.c_str(), 10) != 0)
        return false;
    if (negative)
        fmpz_neg(num.v, num.v);
    fmpz_one(den.v);
    TFmpz scale;
    TenToThe(scale.v, ulong(power < 0 ? -power : power));
    fmpz_mul(power < 0 ? den.v : num.v, power < 0 ? den.v : num.v, scale.v);
    fmpq_set_fmpz_frac(out, num.v, den.v);
    return true;
}

void AppendInteger(std::string& out, const fmpz_t value)
{
    if (fmpz_fits_si(value)) {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, slong(fmpz_get_si(value))).ptr;
        out.append(buffer, end);
        return;
    }
    char* text = fmpz_get_str(nullptr, 10, value);
    out += text;
    flint_free(text);
}

std::string IntegerText(const fmpz_t value)
{
    std::string out;
    AppendInteger(out, value);
    return out;
}

// ---- The simplest rational in an interval ---------------------------------

// An integer of arbitrary length with the few operations the continued
// fraction below needs; fmpz keeps small values inline, without allocation.
class TBig {
public:
    TBig() { fmpz_init(V); }
    TBig(uint64_t value) { fmpz_init_set_ui(V, ulong(value)); }
    TBig(const TBig& other) { fmpz_init_set(V, other.V); }
    TBig& operator=(const TBig& other)
    {
        fmpz_set(V, other.V);
        return *this;
    }
    ~TBig() { fmpz_clear(V); }

    friend TBig operator+(const TBig& a, const TBig& b)
    {
        TBig r;
        fmpz_add(r.V, a.V, b.V);
        return r;
    }
    friend TBig operator-(const TBig& a, const TBig& b)
    {
        TBig r;
        fmpz_sub(r.V, a.V, b.V);
        return r;
    }
    friend TBig operator*(const TBig& a, const TBig& b)
    {
        TBig r;
        fmpz_mul(r.V, a.V, b.V);
        return r;
    }
    friend TBig operator/(const TBig& a, const TBig& b)
    {
        TBig r;
        fmpz_fdiv_q(r.V, a.V, b.V);
        return r;
    }
    friend bool operator<(const TBig& a, const TBig& b) { return fmpz_cmp(a.V, b.V) < 0; }
    friend bool operator==(const TBig& a, const TBig& b) { return fmpz_equal(a.V, b.V); }

    fmpz_t V;
};

// The interval between two positive rationals LoNum / LoDen < HiNum / HiDen;
// HiDen = 0 stands for no upper end.
template <class T>
struct TInterval {
    T LoNum, LoDen, HiNum, HiDen;
    bool LoClosed = false;
    bool HiClosed = false;
};

// The rational of smallest denominator in the interval (Stern-Brocot): take
// the smallest integer in it if there is one, otherwise both ends share their
// integer part a, and the answer is a + 1 / (the simplest in the interval of
// reciprocals). The convergents h, k carry the integer parts taken so far.
// All values stay below the largest starting value (plus the one above it in
// the comparison), which decides which integer type suffices.
template <class T>
void SimplestIn(TInterval<T> v, T& num, T& den)
{
    const T zero(0);
    const T one(1);
    T h1 = one, h0 = zero, k1 = zero, k0 = one;
    T t;
    while (true) {
        const T whole = v.LoNum / v.LoDen;
        const T rest = v.LoNum - whole * v.LoDen;
        if (rest == zero && v.LoClosed) {
            t = whole;
            break;
        }
        const T next = whole + one;
        if (v.HiDen == zero) {
            t = next;
            break;
        }
        const T scaled = next * v.HiDen;
        if (scaled < v.HiNum || (scaled == v.HiNum && v.HiClosed)) {
            t = next;
            break;
        }
        TInterval<T> w;
        w.LoNum = v.HiDen;
        w.LoDen = v.HiNum - whole * v.HiDen;
        w.LoClosed = v.HiClosed;
        w.HiNum = v.LoDen;
        w.HiDen = rest;
        w.HiClosed = v.LoClosed;
        const T h = h1 * whole + h0;
        h0 = h1;
        h1 = h;
        const T k = k1 * whole + k0;
        k0 = k1;
        k1 = k;
        v = w;
    }
    num = h1 * t + h0;
    den = k1 * t + k0;
}

void SetUnsigned(fmpz_t out, uint64_t value) { fmpz_set_ui(out, ulong(value)); }
#ifdef __SIZEOF_INT128__
using TWide = unsigned __int128;
void SetUnsigned(fmpz_t out, TWide value)
{
    fmpz_set_uiui(out, mp_limb_t(uint64_t(value >> 64)), mp_limb_t(uint64_t(value)));
}
#endif
void SetUnsigned(fmpz_t out, const TBig& value) { fmpz_set(out, value.V); }

template <class T>
void SimplestInto(const TInterval<T>& interval, bool negative, fmpq_t out)
{
    T num;
    T den;
    SimplestIn(interval, num, den);
    // Convergents are coprime: the fraction is in lowest terms already.
    SetUnsigned(fmpq_numref(out), num);
    SetUnsigned(fmpq_denref(out), den);
    if (negative)
        fmpz_neg(fmpq_numref(out), fmpq_numref(out));
}

template <class T>
T PowerOfTwo(int n)
{
    T r(1);
    for (int k = 0; k < n; ++k)
        r = r * T(2);
    return r;
}

} // namespace

double RoundRational(const fmpq_t q)
{
    const fmpz* num = fmpq_numref(q);
    const fmpz* den = fmpq_denref(q);
    if (fmpz_is_zero(num))
        return 0.0;
    // Both exact as doubles: IEEE division rounds their quotient correctly,
    // and a quotient of integers below 2^53 is far from the subnormals.
    constexpr slong kExact = slong(1) << DBL_MANT_DIG;
    if (fmpz_fits_si(num) && fmpz_fits_si(den)) {
        const slong n = fmpz_get_si(num);
        const slong d = fmpz_get_si(den);
        if (n >= -kExact && n <= kExact && d <= kExact)
            return double(n) / double(d);
    }
    return RoundQuotient(num, den, 0);
}

void SimplestRational(double x, fmpq_t out)
{
    if (x == 0.0 || !std::isfinite(x)) {
        fmpq_zero(out);
        return;
    }
    // From 2^53 up every double is a whole number; it stands for itself, not
    // for the smallest integer its rounding interval holds, so that an exact
    // tile's whole numbers are the ones a plain tile computes with.
    if (std::fabs(x) >= 0x1p53) {
        fmpz_set_d(fmpq_numref(out), x);
        fmpz_one(fmpq_denref(out));
        return;
    }
    const bool negative = std::signbit(x);
    const uint64_t bits = std::bit_cast<uint64_t>(x) & ~(uint64_t(1) << 63);
    const int biased = int(bits >> 52);
    const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
    // |x| = m 2^e with an integer m.
    const uint64_t m = biased == 0 ? fraction : fraction | (uint64_t(1) << 52);
    const int e = biased == 0 ? -1074 : biased - 1075;
    const bool powerOfTwo = fraction == 0 && biased > 1;
    // The rounding interval runs from (4m - below) 2^(e-2) to (4m + 2) 2^(e-2);
    // its ends round to even, so they belong to it when m is even. Below a
    // power of two the doubles lie twice as close (below = 1), except at the
    // smallest normal, whose lower neighbour is a subnormal as far away as the
    // one above. The ends are integers over 2^shift, or integers.
    const int shift = 2 - e;
    const int ending = 55 + std::max(0, -shift); // bits of the ends' numerators at most
    const auto build = [&](auto unit) {
        using T = decltype(unit);
        TInterval<T> v;
        const T quad = T(4 * m);
        const T scale = shift < 0 ? PowerOfTwo<T>(-shift) : T(1);
        v.LoNum = (quad - T(uint64_t(powerOfTwo ? 1 : 2))) * scale;
        v.HiNum = (quad + T(uint64_t(2))) * scale;
        v.LoDen = shift > 0 ? PowerOfTwo<T>(shift) : T(1);
        v.HiDen = v.LoDen;
        v.LoClosed = v.HiClosed = (m % 2) == 0;
        return v;
    };
    // Fixed-width paths when every value of the computation fits, with a bit
    // to spare for the one comparison that goes above the largest.
    if (ending <= 62 && shift <= 61) {
        SimplestInto(build(uint64_t(0)), negative, out);
        return;
    }
#ifdef __SIZEOF_INT128__
    if (ending <= 126 && shift <= 125) {
        SimplestInto(build(TWide(0)), negative, out);
        return;
    }
#endif
    SimplestInto(build(TBig()), negative, out);
}

bool ParseRational(std::string_view text, fmpq_t out)
{
    text = Trimmed(text);
    const size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return ParseDecimal(text, out);
    if (text.find('/', slash + 1) != std::string_view::npos)
        return false;
    TFmpz num;
    TFmpz den;
    if (!ParseInteger(text.substr(0, slash), num.v) || !ParseInteger(text.substr(slash + 1), den.v)
        || fmpz_is_zero(den.v))
        return false;
    fmpq_set_fmpz_frac(out, num.v, den.v);
    return true;
}

bool RationalOfFraction(const TFraction& value, fmpq_t out)
{
    TFmpz num;
    TFmpz den;
    if (!ParseInteger(value.Numerator, num.v) || !ParseInteger(value.Denominator, den.v) || fmpz_is_zero(den.v))
        return false;
    fmpq_set_fmpz_frac(out, num.v, den.v);
    return true;
}

TFraction FractionOfRational(const fmpq_t q)
{
    return {IntegerText(fmpq_numref(q)), IntegerText(fmpq_denref(q))};
}

std::string RationalText(const fmpq_t q)
{
    std::string out;
    AppendInteger(out, fmpq_numref(q));
    if (!fmpz_is_one(fmpq_denref(q))) {
        out += '/';
        AppendInteger(out, fmpq_denref(q));
    }
    return out;
}

std::string FractionText(const TFraction& value)
{
    if (value.Denominator == "1")
        return value.Numerator;
    return value.Numerator + "/" + value.Denominator;
}

std::optional<TFraction> ParseFraction(const std::string& text)
{
    TFmpq q;
    if (!ParseRational(text, q.v))
        return std::nullopt;
    return FractionOfRational(q.v);
}

bool IsFractionText(const std::string& text) { return text.find('/') != std::string::npos; }

double FractionToDouble(const TFraction& value)
{
    TFmpq q;
    if (!RationalOfFraction(value, q.v))
        return std::numeric_limits<double>::quiet_NaN();
    return RoundRational(q.v);
}

TFraction SimplestFraction(double x)
{
    TFmpq q;
    SimplestRational(x, q.v);
    return FractionOfRational(q.v);
}
