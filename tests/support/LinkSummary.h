#pragma once

#include "host/Channel.h"

#include <string>
#include <vector>

/// A channel's links on one line: "Value a; list of Text names; out Value sum".
std::string SummarizeLinks(const Hx4_Channel& channel);

/// The values of `count` float children, from number `first` on.
std::vector<float> LinkedFloats(const Hx4_Channel& channel, int first, int count);
