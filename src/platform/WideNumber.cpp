/*
 * Keeps one MPFR value inside WideNumber's 32-byte buffer, which WideNumberOps and the local mp
 * helpers cast to the library's struct for every call. Every constructor goes through the private
 * one that initialises the buffer, and the destructor clears it, so each object owns one
 * initialised value. Results take the left operand's precision, round to nearest, and pass through
 * checked, which throws on NaN or infinity. Values come in from BigNumber text or 64-bit integers
 * and go out as 80-digit decimal text or a base-2 logarithm.
 */
#include "platform/WideNumber.h"

#include <gmp.h>
#include <mpfr.h>

#include <algorithm>
#include <cmath>
#include <new>

struct WideNumberOps {
    // The buffer is raw bytes, so a change in MPFR's struct must fail here rather than overrun or
    // misalign it.
    static_assert(sizeof(WideNumber::Storage) == sizeof(__mpfr_struct) &&
                      alignof(WideNumber::Storage) >= alignof(__mpfr_struct),
                  "WideNumber::Storage must hold exactly one MPFR value");
    // std::launder is needed because the struct was made by placement new in the buffer.
    static mpfr_ptr mp(WideNumber& w) { return std::launder(reinterpret_cast<mpfr_ptr>(w.mStorage.bytes)); }
    static mpfr_srcptr mp(const WideNumber& w) { return std::launder(reinterpret_cast<mpfr_srcptr>(w.mStorage.bytes)); }
    static WideNumber make(long bits) { return WideNumber(WideNumber::Uninit{}, bits); }
    static WideNumber like(const WideNumber& w) { return make(w.precision()); }

    static WideNumber checked(WideNumber r, const char* op)
    {
        if (mpfr_nan_p(mp(r)))
            throw BigNumberError(std::string(op) + ": the result is not a number");
        if (mpfr_inf_p(mp(r)))
            throw BigNumberError(std::string(op) + ": the result is too large");
        return r;
    }

    // Through 80 significant digits, a few more than 256 bits hold: the
    // nearest 256-bit number to those, which is within a hair of the
    // nearest to the value itself.
    static BigNumber toBig(const WideNumber& w)
    {
        // Zero gives a default-constructed BigNumber before any digits are asked for.
        if (mpfr_zero_p(mp(w)))
            return BigNumber();
        mpfr_exp_t exponent = 0;
        // The digits come with no point, and exponent is set so the value is 0.digits x
        // 10^exponent: 12.5 gives "125" then zeros and exponent 2, written below as "0.125...e2".
        char* digits = mpfr_get_str(nullptr, &exponent, 10, 80, mp(w), MPFR_RNDN);
        QString text = QString::fromLatin1(digits);
        mpfr_free_str(digits);
        const bool negative = text.startsWith(QLatin1Char('-'));
        if (negative)
            text.remove(0, 1);
        // 0.digits x 10^exponent
        text = (negative ? QStringLiteral("-0.") : QStringLiteral("0.")) + text + QStringLiteral("e") +
               QString::number(qint64(exponent));
        return BigNumber::fromString(text);
    }
};

namespace {
mpfr_ptr mp(WideNumber& w) { return WideNumberOps::mp(w); }
mpfr_srcptr mp(const WideNumber& w) { return WideNumberOps::mp(w); }
}   // namespace

WideNumber::WideNumber(Uninit, long bits)
{
    ::new (static_cast<void*>(mStorage.bytes)) __mpfr_struct;
    // At least 64 bits, so every int64 is held exactly.
    mpfr_init2(mp(*this), std::clamp<long>(bits, kMinimumBits, MPFR_PREC_MAX));
}

WideNumber::WideNumber(const BigNumber& value, long bits) : WideNumber(Uninit{}, bits)
{
    // The 76 significant digits BigNumber writes are the decimal it was
    // read from; its binary value is only the nearest 256-bit one to that.
    const std::string text = value.toString(10, true).toStdString();
    // A nonzero return means the text was not wholly a number, which throws instead of keeping a
    // partial value.
    if (mpfr_set_str(mp(*this), text.c_str(), 10, MPFR_RNDN) != 0)
        throw BigNumberError("wide number: \"" + text + "\" is no number");
}

WideNumber::WideNumber(std::int64_t value, long bits) : WideNumber(Uninit{}, bits)
{
    static_assert(sizeof(long) == 8, "64-bit long expected");
    mpfr_set_si(mp(*this), static_cast<long>(value), MPFR_RNDN);
}

WideNumber::WideNumber(const WideNumber& other) : WideNumber(Uninit{}, other.precision())
{
    mpfr_set(mp(*this), mp(other), MPFR_RNDN);
}

// `other` is left holding an initialised 64-bit value that its destructor can clear, and this
// object takes its precision.
WideNumber::WideNumber(WideNumber&& other) noexcept : WideNumber(Uninit{}, kMinimumBits)
{
    mpfr_swap(mp(*this), mp(other));
}

WideNumber& WideNumber::operator=(const WideNumber& other)
{
    if (this != &other) {
        // mpfr_set_prec discards the old value; the copy takes `other`'s precision.
        mpfr_set_prec(mp(*this), other.precision());
        mpfr_set(mp(*this), mp(other), MPFR_RNDN);
    }
    return *this;
}

WideNumber& WideNumber::operator=(WideNumber&& other) noexcept
{
    // The old value goes to `other`, whose destructor frees it; precision moves with the value, so
    // `x += y` keeps x's precision.
    mpfr_swap(mp(*this), mp(other));
    return *this;
}

WideNumber::~WideNumber() { mpfr_clear(mp(*this)); }

long WideNumber::precision() const { return mpfr_get_prec(mp(*this)); }

WideNumber WideNumber::operator+(const WideNumber& rhs) const
{
    WideNumber r = WideNumberOps::like(*this);
    mpfr_add(mp(r), mp(*this), mp(rhs), MPFR_RNDN);
    return WideNumberOps::checked(std::move(r), "add");
}

WideNumber WideNumber::operator-(const WideNumber& rhs) const
{
    WideNumber r = WideNumberOps::like(*this);
    mpfr_sub(mp(r), mp(*this), mp(rhs), MPFR_RNDN);
    return WideNumberOps::checked(std::move(r), "subtract");
}

WideNumber WideNumber::operator*(const WideNumber& rhs) const
{
    WideNumber r = WideNumberOps::like(*this);
    mpfr_mul(mp(r), mp(*this), mp(rhs), MPFR_RNDN);
    return WideNumberOps::checked(std::move(r), "multiply");
}

WideNumber WideNumber::operator/(const WideNumber& rhs) const
{
    // Refused before dividing, so the message names the zero divisor rather than the infinity or
    // NaN that checked would report.
    if (mpfr_zero_p(mp(rhs)))
        throw BigNumberError(std::string("divide: division by zero"));
    WideNumber r = WideNumberOps::like(*this);
    mpfr_div(mp(r), mp(*this), mp(rhs), MPFR_RNDN);
    return WideNumberOps::checked(std::move(r), "divide");
}

WideNumber WideNumber::operator-() const
{
    WideNumber r = WideNumberOps::like(*this);
    mpfr_neg(mp(r), mp(*this), MPFR_RNDN);
    return r;
}

WideNumber WideNumber::log1p() const
{
    if (mpfr_cmp_si(mp(*this), -1) <= 0)
        throw BigNumberError(std::string("log1p: no logarithm at or below -1"));
    WideNumber r = WideNumberOps::like(*this);
    mpfr_log1p(mp(r), mp(*this), MPFR_RNDN);
    return WideNumberOps::checked(std::move(r), "log1p");
}

WideNumber WideNumber::expm1() const
{
    WideNumber r = WideNumberOps::like(*this);
    mpfr_expm1(mp(r), mp(*this), MPFR_RNDN);
    return WideNumberOps::checked(std::move(r), "expm1");
}

WideNumber WideNumber::floor() const
{
    WideNumber r = WideNumberOps::like(*this);
    mpfr_floor(mp(r), mp(*this));
    return r;
}

int WideNumber::compare(const WideNumber& rhs) const
{
    const int c = mpfr_cmp(mp(*this), mp(rhs));
    // mpfr_cmp may return any negative or positive int.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int WideNumber::sign() const { return mpfr_sgn(mp(*this)) < 0 ? -1 : (mpfr_sgn(mp(*this)) > 0 ? 1 : 0); }

BigNumber WideNumber::toBigNumber() const { return WideNumberOps::toBig(*this); }

double WideNumber::log2Magnitude() const
{
    if (mpfr_zero_p(mp(*this)))
        return -HUGE_VAL;
    long exponent = 0;
    // For 12 this gives 0.75 and 4, so 4 + log2(0.75), about 3.585; the exponent stays an integer,
    // so huge magnitudes stay finite.
    const double mantissa = mpfr_get_d_2exp(&exponent, mp(*this), MPFR_RNDN);   // 0.5 <= |m| < 1
    return double(exponent) + std::log2(std::fabs(mantissa));
}
