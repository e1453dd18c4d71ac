#pragma once
// Coin and counter arithmetic that stops at the ends of int instead of wrapping: a balance
// near the top (a long career, or a file signed by hand) stays at the top when a reward is
// added, and is never saved as a negative number.

#include <climits>
#include <cmath>

inline int SaturatingAdd(int a, int b) {
    int sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? INT_MAX : INT_MIN;
}

inline int SaturatingMul(int a, int b) {
    int product = 0;
    if (!__builtin_mul_overflow(a, b, &product)) return product;
    return (a > 0) == (b > 0) ? INT_MAX : INT_MIN;
}

// A reward amount authored as a float, truncated toward zero, as coins: out-of-range amounts
// stop at the ends of int and a NaN pays nothing.
inline int SaturatingTruncate(double amount) {
    if (std::isnan(amount)) return 0;
    if (amount >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (amount <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(std::trunc(amount));
}
