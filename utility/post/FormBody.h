// The two ways of writing bytes into an application/x-www-form-urlencoded body. Both may throw `std::bad_alloc` or
// `std::length_error`.

#pragma once

#include <span>
#include <string>
#include <string_view>

/// Escapes only what has to be escaped.
void AppendFormText(std::string& body, std::string_view text);

/// Escapes every byte, so each takes three characters.
void AppendFormBytes(std::string& body, std::span<const unsigned char> bytes);
