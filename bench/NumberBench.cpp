// The gold arithmetic with 30-digit operands, beside the raw library it wraps. The same
// operations run on break_infinity.js in bench/js/numbers.js; bench/compare-numbers.sh runs both
// and prints the ratios.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>

#include <boost/multiprecision/cpp_int.hpp>

#include "platform/BigInteger.h"

namespace {

constexpr const char* kA = "123456789012345678901234567890";
constexpr const char* kB = "987654321098765432109876543210";

// The same loops run on the wrapper and on the library type it wraps, so the two figures differ
// only in the type.
template <class Number>
void AddLoop(benchmark::State& state, const Number& a, const Number& b) {
    Number c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        c = a + b;
        benchmark::DoNotOptimize(c);
    }
}

// A purse that took every add of a long run would pass 2^128 after some 3 * 10^8 of them, and
// the figure would depend on the run's length: the purse starts again every kRefill adds, so it
// stays a 30-digit amount. bench/js/numbers.js does the same.
constexpr uint32_t kRefill = 1 << 16;

// The purse's own add: a tap's gold onto the amount held.
template <class Number>
void AddInPlaceLoop(benchmark::State& state, const Number& a, const Number& b) {
    Number purse = a;
    uint32_t adds = 0;
    for (auto _ : state) {
        if (++adds == kRefill) {
            adds = 0;
            purse = a;
        }
        purse += b;
        benchmark::DoNotOptimize(purse);
    }
}

template <class Number>
void MultiplyLoop(benchmark::State& state, const Number& a, const Number& b) {
    Number c;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        c = a * b;
        benchmark::DoNotOptimize(c);
    }
}

void BM_Number_Add_30digits(benchmark::State& state) {
    AddLoop(state, nc::BigInteger::Parse(kA), nc::BigInteger::Parse(kB));
}
BENCHMARK(BM_Number_Add_30digits);

// A sum that starts a new value, as most sums in the game do: no assignment afterwards.
void BM_Number_AddNew_30digits(benchmark::State& state) {
    const nc::BigInteger a = nc::BigInteger::Parse(kA), b = nc::BigInteger::Parse(kB);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        const nc::BigInteger c = a + b;
        benchmark::DoNotOptimize(c);
    }
}
BENCHMARK(BM_Number_AddNew_30digits);

void BM_Number_AddInPlace_30digits(benchmark::State& state) {
    AddInPlaceLoop(state, nc::BigInteger::Parse(kA), nc::BigInteger::Parse(kB));
}
BENCHMARK(BM_Number_AddInPlace_30digits);

void BM_Number_Multiply_30digits(benchmark::State& state) {
    MultiplyLoop(state, nc::BigInteger::Parse(kA), nc::BigInteger::Parse(kB));
}
BENCHMARK(BM_Number_Multiply_30digits);

// A reward cut down to its first three digits, as the game shows rewards and prices: the digit
// count, a power of ten, a quotient and a product.
void BM_Number_KeepThreeDigits_30digits(benchmark::State& state) {
    const nc::BigInteger a = nc::BigInteger::Parse(kA);
    for (auto _ : state) {
        benchmark::DoNotOptimize(a);
        const nc::BigInteger unit = nc::BigInteger::PowerOfTen(a.DigitCount() - 3);
        const nc::BigInteger cut = a / unit * unit;
        benchmark::DoNotOptimize(cut);
    }
}
BENCHMARK(BM_Number_KeepThreeDigits_30digits);

// The text of a value that changed since its last text, as a counter shows after a tap.
void BM_Number_Text_30digits(benchmark::State& state) {
    const nc::BigInteger a = nc::BigInteger::Parse(kA);
    std::array<nc::BigInteger, 8> values;
    for (int k = 0; k < 8; ++k) values[static_cast<size_t>(k)] = a + nc::BigInteger(k);
    nc::BigInteger c;
    size_t i = 0;
    for (auto _ : state) {
        c = values[i++ & 7];
        benchmark::DoNotOptimize(c.ToString().data());
    }
}
BENCHMARK(BM_Number_Text_30digits);

// What the wrapper is measured against: the library type itself.
using Raw = boost::multiprecision::cpp_int;

void BM_RawCppInt_Add_30digits(benchmark::State& state) {
    AddLoop(state, Raw(kA), Raw(kB));
}
BENCHMARK(BM_RawCppInt_Add_30digits);

void BM_RawCppInt_AddInPlace_30digits(benchmark::State& state) {
    AddInPlaceLoop(state, Raw(kA), Raw(kB));
}
BENCHMARK(BM_RawCppInt_AddInPlace_30digits);

void BM_RawCppInt_Multiply_30digits(benchmark::State& state) {
    MultiplyLoop(state, Raw(kA), Raw(kB));
}
BENCHMARK(BM_RawCppInt_Multiply_30digits);

}  // namespace
