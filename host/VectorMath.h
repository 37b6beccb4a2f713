// D3DX's vector functions by value, so that a formula can be written as one.

#pragma once

#include <d3dx9.h>

#include <cmath>

inline constexpr D3DVECTOR kZeroVector{}; // converts to D3DXVECTOR3, which cannot be constexpr itself
inline const D3DXMATRIX kIdentityMatrix(1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);

inline bool IsFinite(const D3DXVECTOR3& vector)
{
    return std::isfinite(vector.x) && std::isfinite(vector.y) && std::isfinite(vector.z);
}

inline float Dot(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    return D3DXVec3Dot(&a, &b);
}

inline float Length(const D3DXVECTOR3& vector)
{
    return std::sqrt(Dot(vector, vector));
}

inline float SquaredDistance(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    const D3DXVECTOR3 offset = a - b;
    return Dot(offset, offset);
}

inline D3DXVECTOR3 Cross(const D3DXVECTOR3& a, const D3DXVECTOR3& b)
{
    D3DXVECTOR3 product;
    return *D3DXVec3Cross(&product, &a, &b);
}

/// The zero vector stays as it is.
inline D3DXVECTOR3 Normalized(const D3DXVECTOR3& vector)
{
    D3DXVECTOR3 unit;
    return *D3DXVec3Normalize(&unit, &vector);
}

inline D3DXVECTOR3 TransformPoint(const D3DXVECTOR3& point, const D3DXMATRIX& matrix)
{
    D3DXVECTOR3 transformed;
    return *D3DXVec3TransformCoord(&transformed, &point, &matrix);
}

/// Turns and scales, but does not move.
inline D3DXVECTOR3 TransformDirection(const D3DXVECTOR3& direction, const D3DXMATRIX& matrix)
{
    D3DXVECTOR3 transformed;
    return *D3DXVec3TransformNormal(&transformed, &direction, &matrix);
}

/// Rows 0 to 2 are a frame's axes, row 3 is its origin.
inline D3DXVECTOR3 Row(const D3DXMATRIX& matrix, int row)
{
    return {matrix.m[row][0], matrix.m[row][1], matrix.m[row][2]};
}

inline D3DXMATRIX MatrixFromRows(const D3DXVECTOR3& x, const D3DXVECTOR3& y, const D3DXVECTOR3& z,
                                 const D3DXVECTOR3& origin)
{
    return {x.x, x.y, x.z, 0.0f, y.x, y.y, y.z, 0.0f, z.x, z.y, z.z, 0.0f, origin.x, origin.y, origin.z, 1.0f};
}
