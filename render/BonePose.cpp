#include "BonePose.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

glm::vec3 Vec(const vec3d& v)
{
    const auto finite = [](float f) { return std::isfinite(f) ? f : 0.0f; };
    return {finite(v.x), finite(v.y), finite(v.z)};
}

glm::quat Quat(const Geometry::Quaternion_t& q)
{
    glm::quat r(q.w, q.x, q.y, q.z);   // glm takes w first
    const float length = glm::length(r);
    if (!std::isfinite(length) || length < 1e-6f)
        return glm::quat(1, 0, 0, 0);
    return r / length;
}

glm::vec3 Blend(const glm::vec3& a, const glm::vec3& b, float t)
{
    return a + (b - a) * t;
}

glm::quat Blend(const glm::quat& a, const glm::quat& b, float t)
{
    return glm::slerp(a, glm::dot(a, b) < 0 ? -b : b, t);
}

// The value of a track's keys at ms; false when the keys hold none.
template <typename T, typename Out, typename Convert>
bool Sample(const Geometry::Keys_t<T>& keys, uint16_t interpolation, double ms, Convert convert, Out& out)
{
    const size_t count = std::min(keys.times.size(), keys.values.size());
    if (count == 0)
        return false;
    if (count == 1 || ms <= keys.times[0]) {
        out = convert(keys.values[0]);
        return true;
    }
    if (ms >= keys.times[count - 1]) {
        out = convert(keys.values[count - 1]);
        return true;
    }
    // The last key at or before ms.
    const auto after = std::upper_bound(keys.times.begin(), keys.times.begin() + count, ms);
    const size_t at = static_cast<size_t>(after - keys.times.begin()) - 1;
    const double span = double(keys.times[at + 1]) - keys.times[at];
    if (interpolation == Geometry::InterpolationNone || !(span > 0)) {
        out = convert(keys.values[at]);
        return true;
    }
    const float t = static_cast<float>((ms - keys.times[at]) / span);
    out = Blend(convert(keys.values[at]), convert(keys.values[at + 1]), t);
    return true;
}

template <typename T, typename Out, typename Convert>
bool SampleTrack(const Geometry::Track_t<T>& track, int sequence, double sequenceMs, double globalMs,
                 const std::vector<uint32_t>& globalLengths, Convert convert, Out& out)
{
    if (track.globalSequence >= 0) {
        if (track.sequences.empty())
            return false;
        const size_t global = static_cast<size_t>(track.globalSequence);
        const double length = global < globalLengths.size() ? globalLengths[global] : 0.0;
        const double ms = length > 0 ? std::fmod(globalMs, length) : 0.0;
        return Sample(track.sequences[0], track.interpolation, ms, convert, out);
    }
    if (sequence < 0 || static_cast<size_t>(sequence) >= track.sequences.size())
        return false;
    return Sample(track.sequences[static_cast<size_t>(sequence)], track.interpolation, sequenceMs, convert, out);
}

std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

void CBonePose::Take(const Geometry::Model_t& model)
{
    bones = model.bones;
    sequences = model.sequences;
    globalSequences = model.globalSequences;
}

void CBonePose::Clear()
{
    bones.clear();
    sequences.clear();
    globalSequences.clear();
}

int CBonePose::FindSequence(const std::string& nameOrNumber) const
{
    const std::string wanted = Lower(nameOrNumber);
    for (size_t s = 0; s < sequences.size(); ++s) {
        if (!sequences[s].name.empty() && Lower(sequences[s].name) == wanted)
            return static_cast<int>(s);
    }
    if (!nameOrNumber.empty() && nameOrNumber.size() <= 6 &&
        nameOrNumber.find_first_not_of("0123456789") == std::string::npos) {
        const size_t number = std::stoul(nameOrNumber);
        if (number < sequences.size())
            return static_cast<int>(number);
    }
    return -1;
}

void CBonePose::Evaluate(int sequence, double seconds, double globalSeconds, std::vector<float>& matrices) const
{
    matrices.assign(bones.size() * 16, 0.0f);
    std::vector<glm::mat4> world(bones.size(), glm::mat4(1.0f));
    double sequenceMs = 0;
    if (sequence >= 0 && static_cast<size_t>(sequence) < sequences.size()) {
        const double length = sequences[static_cast<size_t>(sequence)].length;
        sequenceMs = length > 0 ? std::fmod(std::max(0.0, seconds * 1000.0), length) : 0.0;
    } else {
        sequence = -1;
    }
    const double globalMs = std::max(0.0, globalSeconds * 1000.0);
    for (size_t b = 0; b < bones.size(); ++b) {
        const Geometry::Bone_t& bone = bones[b];
        glm::vec3 translation(0.0f), scale(1.0f);
        glm::quat rotation(1, 0, 0, 0);
        if (sequence >= 0) {
            SampleTrack(bone.translation, sequence, sequenceMs, globalMs, globalSequences, Vec, translation);
            SampleTrack(bone.rotation, sequence, sequenceMs, globalMs, globalSequences, Quat, rotation);
            SampleTrack(bone.scale, sequence, sequenceMs, globalMs, globalSequences, Vec, scale);
        }
        const glm::vec3 pivot = Vec(bone.pivot);
        glm::mat4 local = glm::translate(glm::mat4(1.0f), pivot + translation) * glm::mat4_cast(rotation) *
                          glm::scale(glm::mat4(1.0f), scale) * glm::translate(glm::mat4(1.0f), -pivot);
        // Parents come before their children in the model's list; any other
        // parent (or a loop) is left out.
        if (bone.parent >= 0 && static_cast<size_t>(bone.parent) < b)
            local = world[static_cast<size_t>(bone.parent)] * local;
        world[b] = local;
        const float* values = glm::value_ptr(world[b]);
        std::copy(values, values + 16, matrices.begin() + static_cast<std::ptrdiff_t>(b * 16));
    }
}
