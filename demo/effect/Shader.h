#pragma once

#include "demo/effect/Parameter.h"
#include "demo/effect/Words.h"

#include <span>
#include <vector>

/// The bytecode of an assembly file, with the table through which an effect finds the registers of `parameters`.
/// These are given out from c8 on, and each parameter's name is a macro for its first.
/// Throws `std::runtime_error` with the assembler's complaint.
Words AssembleShader(const char* file, std::span<const Parameter> parameters = {}, std::vector<D3DXMACRO> macros = {});
