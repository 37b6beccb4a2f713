#pragma once

#include <d3dx9.h>

struct ParameterType {
    D3DXPARAMETER_TYPE base;
    /// In the shaders. A matrix by columns suits `m4x4`; one by rows has a row in each register.
    D3DXPARAMETER_CLASS layout;
    WORD rows;
    WORD columns;
};

constexpr ParameterType kBool{D3DXPT_BOOL, D3DXPC_SCALAR, 1, 1};
constexpr ParameterType kFloat{D3DXPT_FLOAT, D3DXPC_SCALAR, 1, 1};
constexpr ParameterType kVector{D3DXPT_FLOAT, D3DXPC_VECTOR, 1, 4};
constexpr ParameterType kMatrixByRows{D3DXPT_FLOAT, D3DXPC_MATRIX_ROWS, 4, 4};
constexpr ParameterType kMatrixByColumns{D3DXPT_FLOAT, D3DXPC_MATRIX_COLUMNS, 4, 4};

/// A numeric parameter of an effect, which its vertex shaders know by name.
struct Parameter {
    const char* name;
    ParameterType type;
    WORD elements = 0;    // 0 unless it is an array
    float initial = 0.0f; // of every component

    WORD Count() const { return elements == 0 ? 1 : elements; }
    WORD RegisterCount() const { return static_cast<WORD>(Count() * type.rows); }
};
