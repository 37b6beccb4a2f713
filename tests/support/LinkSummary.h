#pragma once

#include "host/Channel.h"

#include <string>

/// A channel's links on one line: "Value a; list of Text names; out Value sum".
std::string SummarizeLinks(const Hx4_Channel& channel);
