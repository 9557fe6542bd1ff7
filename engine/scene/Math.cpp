/*
 * Converts rotations between Euler angles in degrees and quaternions. Both directions rely on the
 * order z, x, y, so a change to one must be mirrored in the other.
 */
#include "engine/scene/Math.hpp"

#include <algorithm>
#include <cmath>

namespace vorlix {

namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    // fmod keeps the sign, so -30 becomes 330; a tiny negative such as -0.000001 rounds up to 360
    // itself, which the next check turns into 0.
    if (d < 0) d += 360.0f;
    if (d >= 360.0f) d -= 360.0f;
    return d;
}
} // namespace

Quaternion QuaternionFromEuler(const Vector3& degrees) {
    const Vector3 r = glm::radians(degrees);
    const Quaternion qx = glm::angleAxis(r.x, Vector3(1, 0, 0));
    const Quaternion qy = glm::angleAxis(r.y, Vector3(0, 1, 0));
    const Quaternion qz = glm::angleAxis(r.z, Vector3(0, 0, 1));
    return qy * qx * qz;
}

Vector3 EulerFromQuaternion(const Quaternion& qIn) {
    const Quaternion q = glm::normalize(qIn);
    // Rotation matrix of qy*qx*qz; x comes from the m[2][1] term.
    const glm::mat3 m = glm::mat3_cast(q);
    const float sx = -m[2][1];
    float x, y, z;
    if (std::fabs(sx) < 0.99999f) {
        x = std::asin(std::clamp(sx, -1.0f, 1.0f));
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold z into y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        // Just the combined turn of y and z survives here: (90, 30, 10) comes back as (90, 20, 0).
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quaternion AngleAxis(float degrees, const Vector3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

} // namespace vorlix
