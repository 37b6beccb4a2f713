#pragma once

#include <functional>

/// Milliseconds that a wait for something bound to happen may last before it counts as a hang. They lie far above what
/// any such wait takes on a machine whose cores are shared three ways, so that a wait ends by its event and never by
/// the clock, while a hang still ends.
inline constexpr unsigned long long kPatience = 60'000;

/// Calls `poll` about once a millisecond until it returns true. False if it did not within `patience` milliseconds.
bool WaitUntil(const std::function<bool()>& poll, unsigned long long patience = kPatience);
