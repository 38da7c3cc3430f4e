#pragma once

// A binary floating-point number on GNU MPFR whose precision is chosen per
// calculation, for work whose rounding errors grow too far for BigNumber's
// 256 bits (a loan's balance carried over thousands of payments).  The
// caller picks the precision and keeps its own bound on the errors; every
// operation rounds to nearest, so each result is within 2^-precision of
// its exact value, relatively.
//
// As with BigNumber, NaN and infinity never escape: an operation that
// would make one throws BigNumberError.  The result of an operation has
// the precision of its left operand.

#include "platform/BigNumber.h"

class WideNumber {
public:
    // The smallest precision a number may have.
    static constexpr long kMinimumBits = 64;

    // The decimal that `value` stands for (its 76-digit text, which gives
    // back the decimal it was read from) at `bits` of precision.
    WideNumber(const BigNumber& value, long bits);
    // A whole number, exactly where it fits.
    WideNumber(std::int64_t value, long bits);

    WideNumber(const WideNumber& other);
    WideNumber(WideNumber&& other) noexcept;
    WideNumber& operator=(const WideNumber& other);
    WideNumber& operator=(WideNumber&& other) noexcept;
    ~WideNumber();

    long precision() const;

    WideNumber operator+(const WideNumber& rhs) const;
    WideNumber operator-(const WideNumber& rhs) const;
    WideNumber operator*(const WideNumber& rhs) const;
    WideNumber operator/(const WideNumber& rhs) const;   // divisor zero throws
    WideNumber operator-() const;
    WideNumber& operator+=(const WideNumber& rhs) { return *this = *this + rhs; }
    WideNumber& operator-=(const WideNumber& rhs) { return *this = *this - rhs; }

    WideNumber log1p() const;   // ln(1 + x); x at or below -1 throws
    WideNumber expm1() const;   // e^x - 1
    WideNumber floor() const;

    // -1, 0 or 1.
    int compare(const WideNumber& rhs) const;
    int sign() const;
    bool operator==(const WideNumber& rhs) const { return compare(rhs) == 0; }
    bool operator<(const WideNumber& rhs) const { return compare(rhs) < 0; }
    bool operator<=(const WideNumber& rhs) const { return compare(rhs) <= 0; }
    bool operator>(const WideNumber& rhs) const { return compare(rhs) > 0; }
    bool operator>=(const WideNumber& rhs) const { return compare(rhs) >= 0; }

    // The nearest 256-bit number.
    BigNumber toBigNumber() const;
    // log2 of the magnitude, within a small fraction of a bit; minus
    // infinity for zero.  For bounds on errors, whose size may be far
    // beyond a double's range.
    double log2Magnitude() const;

private:
    struct Uninit {};
    WideNumber(Uninit, long bits);
    struct alignas(8) Storage {
        unsigned char bytes[32];
    };
    Storage mStorage;
    friend struct WideNumberOps;
};
