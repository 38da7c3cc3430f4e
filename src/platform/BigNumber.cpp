#include "platform/BigNumber.h"

#include <gmp.h>
#include <mpfr.h>

#include <new>

#include <cctype>
#include <cmath>
#include <string>

namespace {

constexpr mpfr_rnd_t kRound = MPFR_RNDN;

// The widest exponent range MPFR allows, set once before any number exists.
const bool kRangeSet = [] {
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    return true;
}();

// Text as a message quotes it: a long text (a pasted page) is cut to its
// start and "…", so the message stays readable and small.
std::string quoted(const QString& text)
{
    constexpr qsizetype kShown = 40;
    if (text.size() <= kShown)
        return "\"" + text.toStdString() + "\"";
    qsizetype cut = kShown;
    if (text.at(cut - 1).isHighSurrogate())
        --cut;
    return "\"" + text.left(cut).toStdString() + "\u2026\"";
}

int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return 99;
}

char digitChar(int v) { return static_cast<char>(v < 10 ? '0' + v : 'A' + v - 10); }

// Writes a (non-negative) exponent in `base`, as the scientific form needs.
std::string integerInBase(long long v, int base)
{
    if (v == 0)
        return "0";
    std::string out;
    while (v > 0) {
        out.insert(out.begin(), digitChar(static_cast<int>(v % base)));
        v /= base;
    }
    return out;
}

void checkBase(int base, const char* op)
{
    if (base < 2 || base > 16)
        throw BigNumberError(std::string(op) + ": base " + std::to_string(base) + " is not between 2 and 16");
}

// Rounds the decimal fraction held in `digits` (all the digits of the
// number, `intLen` of them before the point) to `places` fraction digits,
// half away from zero.  May grow the integer part by one digit.
void roundDigitText(std::string& digits, long& intLen, int places)
{
    const long keep = intLen + places;
    if (keep < 0) {
        digits = "0";
        intLen = 1;
        return;
    }
    if (static_cast<long>(digits.size()) <= keep)
        return;
    const bool up = digits[static_cast<size_t>(keep)] >= '5';
    digits.resize(static_cast<size_t>(keep));
    if (up) {
        long i = keep - 1;
        for (; i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                break;
            }
        }
        if (i < 0) {
            digits.insert(digits.begin(), '1');
            ++intLen;
        }
    }
    if (digits.empty()) {
        digits = "0";
        intLen = 1;
    }
}

// True when the decimal number digits x 10^scale, which lies beyond the
// largest value the number type holds, is that largest value rounded to the
// text's own number of significant digits: the text 76-digit conversion
// (and a display's rounding of it) writes for the top of the range, which
// must read back as that value rather than overflow.
bool isLargestRounded(std::string digits, long long scale, int base)
{
    if (base != 10)
        return false;
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    if (digits.size() < 2) {   // mpfr_get_str writes two digits at least
        digits.push_back('0');
        --scale;
    }
    mpfr_t top;
    mpfr_init2(top, BigNumber::kPrecisionBits);
    mpfr_set_inf(top, 1);
    mpfr_nextbelow(top);
    mpfr_exp_t e = 0;
    char* up = mpfr_get_str(nullptr, &e, 10, digits.size(), top, MPFR_RNDU);
    // The text's value is 0.digits x 10^(scale + size), like up's.
    const bool within =
        static_cast<long long>(e) == scale + static_cast<long long>(digits.size()) && digits <= std::string(up);
    mpfr_free_str(up);
    mpfr_clear(top);
    return within;
}

}   // namespace

struct BigNumberOps {
    static BigNumber make() { return BigNumber(BigNumber::Uninit{}); }

    // The MPFR value held in the number's storage.
    static_assert(sizeof(BigNumber::Storage) == sizeof(__mpfr_struct) &&
                      alignof(BigNumber::Storage) >= alignof(__mpfr_struct),
                  "BigNumber::Storage must hold exactly one MPFR value");
    static mpfr_ptr value(BigNumber& b) { return std::launder(reinterpret_cast<mpfr_ptr>(b.mStorage.bytes)); }
    static mpfr_srcptr value(const BigNumber& b)
    {
        return std::launder(reinterpret_cast<mpfr_srcptr>(b.mStorage.bytes));
    }
    static mpfr_ptr mp(BigNumber& b) { return value(b); }
    static mpfr_srcptr mp(const BigNumber& b) { return value(b); }
    static void construct(BigNumber& b) { ::new (static_cast<void*>(b.mStorage.bytes)) __mpfr_struct; }

    [[noreturn]] static void fail(const char* op, const BigNumber& a, const char* sym, const BigNumber* b,
                                  const char* why)
    {
        std::string msg = std::string(op) + ": " + a.toString().toStdString();
        if (b)
            msg += std::string(" ") + sym + " " + b->toString().toStdString();
        msg += std::string(": ") + why;
        throw BigNumberError(msg);
    }

    static BigNumber checked(BigNumber r, const char* op, const BigNumber& a, const char* sym, const BigNumber* b)
    {
        if (mpfr_nan_p(mp(r)))
            fail(op, a, sym, b, "the result is not a number");
        if (mpfr_inf_p(mp(r)))
            fail(op, a, sym, b, "the result is too large");
        return r;
    }
};

namespace {
mpfr_ptr mp(BigNumber& b) { return BigNumberOps::value(b); }
mpfr_srcptr mp(const BigNumber& b) { return BigNumberOps::value(b); }
}   // namespace

BigNumber::BigNumber(Uninit)
{
    (void)kRangeSet;
    BigNumberOps::construct(*this);
    mpfr_init2(mp(*this), kPrecisionBits);
}

BigNumber::BigNumber() : BigNumber(Uninit{}) { mpfr_set_zero(mp(*this), 1); }

BigNumber::BigNumber(std::int64_t value) : BigNumber(Uninit{})
{
    static_assert(sizeof(long) == 8, "64-bit long expected");
    mpfr_set_si(mp(*this), static_cast<long>(value), kRound);
}

BigNumber::BigNumber(double value) : BigNumber(Uninit{})
{
    if (std::isnan(value) || std::isinf(value))
        throw BigNumberError(std::string("from double: ") + (std::isnan(value) ? "nan" : "inf") +
                             " is not a number the calculator can hold");
    mpfr_set_d(mp(*this), value, kRound);
}

BigNumber::BigNumber(const BigNumber& other) : BigNumber(Uninit{}) { mpfr_set(mp(*this), mp(other), kRound); }

BigNumber::BigNumber(BigNumber&& other) noexcept : BigNumber(Uninit{})
{
    mpfr_swap(mp(*this), mp(other));
    // A fresh MPFR number is NaN; the moved-from one is zero instead, so NaN
    // never shows even through a number that was moved away.
    mpfr_set_zero(mp(other), 1);
}

BigNumber& BigNumber::operator=(const BigNumber& other)
{
    if (this != &other)
        mpfr_set(mp(*this), mp(other), kRound);
    return *this;
}

BigNumber& BigNumber::operator=(BigNumber&& other) noexcept
{
    if (this != &other)
        mpfr_swap(mp(*this), mp(other));
    return *this;
}

BigNumber::~BigNumber() { mpfr_clear(mp(*this)); }

BigNumber BigNumber::fromString(const QString& text, int base)
{
    checkBase(base, "read");
    BigNumber r;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Mantissa digits without the point; `fracLen` of them after it.
    std::string digits;
    long fracLen = 0;
    bool sawPoint = false;
    bool sawDigit = false;
    for (; i < n; ++i) {
        const QChar c = text[i];
        if ((c == u'.' || c == u',') && !sawPoint) {
            sawPoint = true;
            continue;
        }
        const int v = digitValue(c);
        if (v >= base)
            break;
        sawDigit = true;
        if (digits.empty() && v == 0) {
            // Leading zeros add nothing but still count as fraction places.
            if (sawPoint)
                ++fracLen;
            continue;
        }
        digits.push_back(digitChar(v));
        if (sawPoint)
            ++fracLen;
    }
    if (!sawDigit || digits.empty())
        return r;   // no number, or zero

    // The exponent: "e" in base 10; "*10^" in the other bases, the form
    // toString writes there, with the exponent in the same base.
    long long exponent = 0;
    qsizetype j = -1;
    if (base == 10 && i < n && (text[i] == u'e' || text[i] == u'E'))
        j = i + 1;
    else if (base != 10 && QStringView(text).mid(i).startsWith(u"*10^"))
        j = i + 4;
    if (j >= 0) {
        bool expNegative = false;
        if (j < n && (text[j] == u'-' || text[j] == u'+')) {
            expNegative = text[j] == u'-';
            ++j;
        }
        // Saturates beyond the largest exponent MPFR holds (2^62 in base 2).
        constexpr long long kCap = 9'000'000'000'000'000'000LL;
        long long e = 0;
        for (; j < n && digitValue(text[j]) < base; ++j)
            e = e <= (kCap - 15) / base ? e * base + digitValue(text[j]) : kCap;
        exponent = expNegative ? -e : e;
    }
    const long long scale = exponent - fracLen;
    // "digits@scale" is read by MPFR as digits x base^scale, with no point
    // (so no locale) and one correct rounding.
    std::string s = (negative ? "-" : "") + digits + "@" + std::to_string(scale);
    const int rc = mpfr_set_str(mp(r), s.c_str(), base, kRound);
    if (rc != 0 || mpfr_nan_p(mp(r)))
        throw BigNumberError("read: " + quoted(text) + " is not a number in base " + std::to_string(base));
    if (mpfr_inf_p(mp(r))) {
        if (!isLargestRounded(digits, scale, base))
            throw BigNumberError("read: " + quoted(text) + " is too large");
        mpfr_set_inf(mp(r), 1);
        mpfr_nextbelow(mp(r));
        if (negative)
            mpfr_neg(mp(r), mp(r), kRound);
    }
    if (mpfr_zero_p(mp(r)))
        mpfr_set_zero(mp(r), 1);   // an underflow reads as plain zero
    return r;
}

BigNumber BigNumber::operator+(const BigNumber& rhs) const
{
    BigNumber r = BigNumberOps::make();
    mpfr_add(mp(r), mp(*this), mp(rhs), kRound);
    return BigNumberOps::checked(std::move(r), "add", *this, "+", &rhs);
}

BigNumber BigNumber::operator-(const BigNumber& rhs) const
{
    BigNumber r = BigNumberOps::make();
    mpfr_sub(mp(r), mp(*this), mp(rhs), kRound);
    return BigNumberOps::checked(std::move(r), "subtract", *this, "-", &rhs);
}

BigNumber BigNumber::operator*(const BigNumber& rhs) const
{
    BigNumber r = BigNumberOps::make();
    mpfr_mul(mp(r), mp(*this), mp(rhs), kRound);
    return BigNumberOps::checked(std::move(r), "multiply", *this, "*", &rhs);
}

BigNumber BigNumber::operator/(const BigNumber& rhs) const
{
    if (mpfr_zero_p(mp(rhs)))
        BigNumberOps::fail("divide", *this, "/", &rhs, "division by zero");
    BigNumber r = BigNumberOps::make();
    mpfr_div(mp(r), mp(*this), mp(rhs), kRound);
    return BigNumberOps::checked(std::move(r), "divide", *this, "/", &rhs);
}

BigNumber BigNumber::operator-() const
{
    BigNumber r = BigNumberOps::make();
    mpfr_neg(mp(r), mp(*this), kRound);
    if (mpfr_zero_p(mp(r)))
        mpfr_set_zero(mp(r), 1);
    return r;
}

BigNumber BigNumber::floor() const
{
    BigNumber r = BigNumberOps::make();
    mpfr_floor(mp(r), mp(*this));
    if (mpfr_zero_p(mp(r)))
        mpfr_set_zero(mp(r), 1);
    return r;
}

BigNumber BigNumber::sqrt() const
{
    if (mpfr_sgn(mp(*this)) < 0)
        BigNumberOps::fail("square root", *this, "", nullptr, "the number is negative");
    BigNumber r = BigNumberOps::make();
    mpfr_sqrt(mp(r), mp(*this), kRound);
    return BigNumberOps::checked(std::move(r), "square root", *this, "", nullptr);
}

BigNumber BigNumber::pow(const BigNumber& exponent) const
{
    if (mpfr_zero_p(mp(*this)) && mpfr_sgn(mp(exponent)) < 0)
        BigNumberOps::fail("power", *this, "^", &exponent, "zero has no negative power");
    if (mpfr_sgn(mp(*this)) < 0 && !mpfr_integer_p(mp(exponent)))
        BigNumberOps::fail("power", *this, "^", &exponent, "a negative number has no fractional power");
    BigNumber r = BigNumberOps::make();
    mpfr_pow(mp(r), mp(*this), mp(exponent), kRound);
    if (mpfr_zero_p(mp(r)))
        mpfr_set_zero(mp(r), 1);   // an underflow is plain zero
    return BigNumberOps::checked(std::move(r), "power", *this, "^", &exponent);
}

BigNumber BigNumber::abs() const
{
    BigNumber r = BigNumberOps::make();
    mpfr_abs(mp(r), mp(*this), kRound);
    return r;
}

int BigNumber::compare(const BigNumber& rhs) const
{
    const int c = mpfr_cmp(mp(*this), mp(rhs));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::strong_ordering BigNumber::operator<=>(const BigNumber& rhs) const
{
    const int c = compare(rhs);
    return c < 0 ? std::strong_ordering::less : (c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal);
}

bool BigNumber::isZero() const { return mpfr_zero_p(mp(*this)) != 0; }
bool BigNumber::isNegative() const { return mpfr_sgn(mp(*this)) < 0; }

std::int64_t BigNumber::largestExponent() { return mpfr_get_emax_max(); }

double BigNumber::nearestDouble() const { return mpfr_get_d(mp(*this), kRound); }

double BigNumber::toDouble() const
{
    const double d = mpfr_get_d(mp(*this), kRound);
    if (std::isinf(d))
        throw BigNumberError("to double: " + toString().toStdString() + " is outside the range of a double");
    return d;
}

std::int64_t BigNumber::toInt64() const
{
    // Tested on the number itself: the integer of a value with a huge
    // exponent would not fit in memory, let alone in 64 bits.
    if (!mpfr_fits_slong_p(mp(*this), MPFR_RNDZ))
        throw BigNumberError("to integer: " + toString().toStdString() + " does not fit in 64 bits");
    return mpfr_get_si(mp(*this), MPFR_RNDZ);
}

QString BigNumber::toString(int base, bool scientific, int sciThreshold, int places, bool trimZeros,
                            const QString& point) const
{
    checkBase(base, "write");
    if (mpfr_zero_p(mp(*this)))
        return QStringLiteral("0");
    const bool negative = mpfr_sgn(mp(*this)) < 0;

    // All significant digits, most significant first, and the exponent of
    // the leading digit in `base`.
    std::string digits;
    long leadExp = 0;
    if (base == 10) {
        // 76 significant digits: 256 bits hold 77, and the last one is
        // rounded away so that 0.1 reads "0.1" and 1/3*3 reads "1".
        mpfr_exp_t e = 0;
        char* raw = mpfr_get_str(nullptr, &e, 10, 76, mp(*this), kRound);
        digits = raw + (negative ? 1 : 0);
        mpfr_free_str(raw);
        leadExp = static_cast<long>(e) - 1;
    } else if (mpfr_integer_p(mp(*this)) && mpfr_get_exp(mp(*this)) <= 1024) {
        // Whole numbers that can be written positionally come out exactly;
        // far larger ones (written in scientific form anyway) take the
        // branch below, so no digit string of their full length is made.
        mpz_t z;
        mpz_init(z);
        mpfr_get_z(z, mp(*this), MPFR_RNDN);
        mpz_abs(z, z);
        std::string buf(mpz_sizeinbase(z, base) + 2, '\0');
        mpz_get_str(buf.data(), base, z);
        digits = buf.c_str();
        mpz_clear(z);
        for (char& c : digits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        leadExp = static_cast<long>(digits.size()) - 1;
    } else {
        mpfr_exp_t e = 0;
        char* raw = mpfr_get_str(nullptr, &e, base, 0, mp(*this), kRound);
        digits = raw + (negative ? 1 : 0);
        mpfr_free_str(raw);
        for (char& c : digits)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        leadExp = static_cast<long>(e) - 1;
    }
    // Trailing zeros of the significant digits carry nothing.
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    const std::string pt = point.toStdString();
    std::string out;
    if (scientific || leadExp > sciThreshold || leadExp < -sciThreshold) {
        out = digits.substr(0, 1);
        if (digits.size() > 1)
            out += pt + digits.substr(1);
        if (base == 10) {
            out += leadExp < 0 ? "e-" : "e+";
            out += std::to_string(leadExp < 0 ? -leadExp : leadExp);
        } else {
            out += "*10^";
            if (leadExp < 0)
                out += "-";
            out += integerInBase(leadExp < 0 ? -leadExp : leadExp, base);
        }
    } else {
        // Positional: lay the digits out around the point.
        long intLen = leadExp + 1;   // digits before the point (may be <= 0)
        std::string all = digits;
        if (intLen <= 0) {
            all.insert(0, static_cast<size_t>(-intLen + 1), '0');
            intLen = 1;
        } else if (static_cast<long>(all.size()) < intLen) {
            all.append(static_cast<size_t>(intLen - static_cast<long>(all.size())), '0');
        }
        if (places >= 0)
            roundDigitText(all, intLen, places);
        std::string intPart = all.substr(0, static_cast<size_t>(intLen));
        std::string frac = all.substr(static_cast<size_t>(intLen));
        if (places >= 0 && !trimZeros && static_cast<long>(frac.size()) < places)
            frac.append(static_cast<size_t>(places - static_cast<long>(frac.size())), '0');
        if (trimZeros)
            while (!frac.empty() && frac.back() == '0')
                frac.pop_back();
        out = intPart;
        if (!frac.empty())
            out += pt + frac;
    }
    if (negative)
        out.insert(out.begin(), '-');
    return QString::fromStdString(out);
}
