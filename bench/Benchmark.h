#pragma once

#include <functional>

/// Seconds for one run of the code under test, and for one run of what it is held against.
struct Costs {
    double measured;
    double reference;
};

/// Times the two in alternating batches and takes the best batch of each, which filters out the machine's other work.
Costs Compare(const std::function<void()>& measured, const std::function<void()>& reference);

/// The best batch's seconds for one run, for two things that cannot exist at the same time.
double Measure(const std::function<void()>& work);

/// One line of the report. Defining one at namespace scope adds it.
struct Benchmark {
    Benchmark(const char* title, double highestRatio, Costs (*measure)());

    const char* name;
    double limit;
    Costs (*run)();
};
