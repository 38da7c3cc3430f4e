#pragma once

// The calculator's number: a binary floating-point value with a 256-bit
// mantissa (round to nearest) on GNU MPFR.  Every digit the user sees passes
// through this class.
//
// Rules that hold for every operation:
//  * NaN and infinity never escape.  An operation that would make one
//    (overflow, division by zero, square root of a negative) throws
//    BigNumberError, whose message names the operation and its operands.
//  * Nothing here uses the C library's locale-dependent conversions: Qt sets
//    the process locale, so all text in and out is done by hand.
//  * Values are immutable from the outside except through assignment; every
//    operation returns a new number.

#include <QString>

#include <compare>
#include <cstdint>
#include <stdexcept>
#include <string>

class BigNumberError : public std::runtime_error {
public:
    explicit BigNumberError(const std::string& what) : std::runtime_error(what) {}
    explicit BigNumberError(const QString& what) : std::runtime_error(what.toStdString()) {}
};

class BigNumber {
public:
    static constexpr int kPrecisionBits = 256;
    // The largest binary exponent a number may have: the largest value is
    // 2^(largestExponent() - 1) times (2 - 2^-255).
    static std::int64_t largestExponent();

    BigNumber();                                                            // zero
    BigNumber(std::int64_t value);                                          // NOLINT: implicit, exact
    BigNumber(int value) : BigNumber(static_cast<std::int64_t>(value)) {}   // NOLINT
    explicit BigNumber(double value);   // exact binary value of the double; NaN/Inf throw

    BigNumber(const BigNumber& other);
    BigNumber(BigNumber&& other) noexcept;
    BigNumber& operator=(const BigNumber& other);
    BigNumber& operator=(BigNumber&& other) noexcept;
    ~BigNumber();

    // Reads the longest leading part of `text` that forms a number in `base`
    // (2 to 16): optional blanks, an optional sign, digits of the base (either
    // case for letters), one point ("." or ","), and an exponent part: in
    // base 10 "e" or "E", an optional sign and decimal digits; in the other
    // bases the scientific form toString writes, "*10^", an optional sign and
    // digits of the base.  Text that does not start with a number gives zero;
    // "inf", "nan" and "0x1F" all read as zero (or the leading "0").
    // Overflow throws BigNumberError.
    static BigNumber fromString(const QString& text, int base = 10);

    // Arithmetic; each result is rounded to 256 bits.
    BigNumber operator+(const BigNumber& rhs) const;
    BigNumber operator-(const BigNumber& rhs) const;
    BigNumber operator*(const BigNumber& rhs) const;
    BigNumber operator/(const BigNumber& rhs) const;   // divisor zero throws
    BigNumber operator-() const;
    BigNumber& operator+=(const BigNumber& rhs) { return *this = *this + rhs; }
    BigNumber& operator-=(const BigNumber& rhs) { return *this = *this - rhs; }
    BigNumber& operator*=(const BigNumber& rhs) { return *this = *this * rhs; }
    BigNumber& operator/=(const BigNumber& rhs) { return *this = *this / rhs; }

    BigNumber floor() const;   // largest integer not above the value (-2.5 -> -3)
    BigNumber sqrt() const;    // negative throws
    // The value raised to `exponent`.  A whole exponent works on any base
    // and is exact where the result fits (2^10 is 1024, (-2)^3 is -8); a
    // fractional one needs a base of zero or more.  A negative base with a
    // fractional exponent, zero to a negative power and a result beyond the
    // range throw.
    BigNumber pow(const BigNumber& exponent) const;
    BigNumber abs() const;

    // -1, 0 or 1: below, equal to or above `rhs`.
    int compare(const BigNumber& rhs) const;
    bool operator==(const BigNumber& rhs) const { return compare(rhs) == 0; }
    std::strong_ordering operator<=>(const BigNumber& rhs) const;

    bool isZero() const;
    bool isNegative() const;   // strictly below zero

    // Nearest double (overflow gives +-HUGE_VAL is avoided: throws instead).
    double toDouble() const;
    // Nearest double, infinite beyond a double's range and zero below it.
    double nearestDouble() const;
    // The integer part (towards zero) when it fits in 64 bits, else throws.
    std::int64_t toInt64() const;

    // Text in `base` (2 to 16) with the arguments the text conversion of the
    // calculator uses:
    //  * scientific: always write scientific form;
    //  * sciThreshold: otherwise switch to scientific form when the exponent
    //    of the leading digit in that base is above sciThreshold or below
    //    -sciThreshold;
    //  * places: -1 for no rounding, else round the fraction (base 10) to
    //    that many digits, half away from zero on the decimal digit text;
    //  * trimZeros: drop trailing fraction zeros (and a bare point);
    //  * point: the text written as the point.
    // A rounded negative value keeps its sign even when every digit left is
    // zero ("-0.00"), as the display shows it.
    // Base 10 starts from the correctly rounded 76-significant-digit decimal
    // text (0.1 gives "0.1", 1/3*3 gives "1").  Other bases write the exact
    // digits of the value.  Zero is "0", never "-0".  Scientific form: first
    // digit, optional point and further digits, then "e+N"/"e-N" in base 10,
    // or "*10^" and the exponent written in the base elsewhere.
    QString toString(int base = 10, bool scientific = false, int sciThreshold = 128, int places = -1,
                     bool trimZeros = true, const QString& point = QStringLiteral(".")) const;

    // Debug/diagnostic text (base 10, all defaults).
    QString str() const { return toString(); }

private:
    struct Uninit {};
    explicit BigNumber(Uninit);
    // One MPFR value, held in place.  Only BigNumber.cpp sees MPFR (it
    // checks that this storage matches MPFR's layout), so no other file of
    // the program includes mpfr.h.
    struct alignas(8) Storage {
        unsigned char bytes[32];
    };
    Storage mStorage;
    friend struct BigNumberOps;
};
