#pragma once

#include "engine/Geometry.h"

namespace engine {

// Column-major 4x4 matrix (the layout GL expects): m[column * 4 + row].
struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static const Mat4 IDENTITY;

    static Mat4 translation(float x, float y, float z = 0.f);
    static Mat4 scaling(float sx, float sy, float sz = 1.f);
    // Rotation about the z axis, counter-clockwise by radians.
    static Mat4 rotationZ(float radians);
    static Mat4 orthographic(float left, float right, float bottom, float top, float nearZ, float farZ);

    Mat4 operator*(const Mat4& o) const;
    Vec2 transformPoint(const Vec2& p) const;
    Vec3 transformPoint(const Vec3& p) const;
    // General inverse; returns the identity when the matrix is singular.
    Mat4 inverse() const;
    bool operator==(const Mat4& o) const;
};

}  // namespace engine
