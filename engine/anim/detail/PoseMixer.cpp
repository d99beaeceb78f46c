/*
 * Mixes the clips of all layers into one local pose per bone and writes it to the transforms. Bind
 * maps clip tracks to bones and sizes every buffer. Each frame then runs BeginFrame, BlendLayer
 * for each layer from 0 upwards, and Write; the order matters because each higher layer blends
 * onto the result so far. A layer first sums its weighted samples in an accumulator, whose
 * coverage records how much weight reached each bone's position (x), rotation (y) and scale (z),
 * and Combine uses that to fill or average what the clips left open.
 */
#include "engine/anim/detail/PoseMixer.h"

#include "engine/anim/AnimatorController.h"
#include "engine/anim/detail/Motion.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <fmt/format.h>

namespace engine::detail {
namespace {

// Coverage at or below this is treated as none, which keeps the divisions in Combine away from
// zero.
constexpr float kNoCoverage = 1e-5f;

Vector4 AsVector(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}

// Weighted sums are not unit length, so they are normalised here; a sum near zero has no direction
// and gives identity. The constructor takes w first, while the vector keeps it last.
Quaternion AsRotation(const Vector4& v) {
    const float size = glm::length(v);
    return size > 1e-8f ? Quaternion(v.w / size, v.x / size, v.y / size, v.z / size) : IdentityRotation();
}

/// Adds `q` on the side of the sphere nearest `reference`, so weighted sums of rotations do not cancel.
void AddRotation(Vector4& sum, const Quaternion& q, const Quaternion& reference, float weight) {
    const Vector4 value = AsVector(q);
    sum += (glm::dot(value, AsVector(reference)) < 0.0f ? -weight : weight) * value;
}

/// The path of names from below `root` down to `bone` ("Hips/Spine"); empty for `root` itself.
std::string PathBelow(const Transform& root, const Transform& bone) {
    std::string path;
    for (const Transform* current = &bone; current != nullptr && current != &root;
         current = current->GetParent()) {
        const std::string& name = current->GetSceneObject().GetName();
        path = path.empty() ? name : name + "/" + path;
    }
    return path;
}

// An entry "Hips" covers "Hips" and "Hips/Spine" but not "HipsLeft", because the character after
// the prefix must be a slash. An empty entry covers everything.
bool InMask(const std::vector<std::string>& mask, const std::string& path) {
    if (mask.empty()) {
        return true;
    }
    return std::any_of(mask.begin(), mask.end(), [&path](const std::string& entry) {
        return path == entry || entry.empty() ||
               (path.size() > entry.size() && path.compare(0, entry.size(), entry) == 0 &&
                path[entry.size()] == '/');
    });
}

} // namespace

void PoseMixer::Accumulator::Resize(std::size_t count) {
    position.assign(count, Vector3(0.0f));
    rotation.assign(count, Vector4(0.0f));
    scale.assign(count, Vector3(0.0f));
    coverage.assign(count, Vector3(0.0f));
    // Marks the sums as holding no pose yet, so BlendLayer ignores a copy taken from them.
    valid = false;
}

void PoseMixer::Accumulator::Clear() {
    std::fill(position.begin(), position.end(), Vector3(0.0f));
    std::fill(rotation.begin(), rotation.end(), Vector4(0.0f));
    std::fill(scale.begin(), scale.end(), Vector3(0.0f));
    std::fill(coverage.begin(), coverage.end(), Vector3(0.0f));
}

// Coverage is scaled along with the sums, so a held pose faded to 0.3 counts as 0.3 of the layer
// and not as a full pose. Both sides need the same bone count, which Bind sets up.
void PoseMixer::Accumulator::AddScaled(const Accumulator& other, float factor) {
    for (std::size_t index = 0; index < position.size(); ++index) {
        position[index] += factor * other.position[index];
        rotation[index] += factor * other.rotation[index];
        scale[index] += factor * other.scale[index];
        coverage[index] += factor * other.coverage[index];
    }
}

// Finds or adds the bone for a path. A path that leads nowhere is added too, with a null
// transform, so later tracks with the same path find that entry and the warning is not repeated
// for them.
int PoseMixer::BoneFor(Transform& root, const std::string& path, const std::string& owner) {
    for (std::size_t index = 0; index < bones.size(); ++index) {
        if (bones[index].path == path) {
            return static_cast<int>(index);
        }
    }
    Transform* transform = path.empty() ? &root : root.Find(path);
    if (transform == nullptr) {
        Log::Warning(fmt::format(
            "{}: animated bone '{}' is not below the animator; its tracks are not played", owner, path));
    }
    Bone bone;
    bone.transform = transform;
    bone.path = path;
    if (transform != nullptr) {
        // Rest is whatever the transform holds at this moment, so binding a character that is
        // already posed makes that pose its rest.
        bone.restPosition = transform->GetLocalPosition();
        bone.restRotation = transform->GetLocalRotation();
        bone.restScale = transform->GetLocalScale();
    }
    bones.push_back(std::move(bone));
    return static_cast<int>(bones.size()) - 1;
}

// Registers every bone before it sizes the masks and buffers, since those are indexed by bone.
// Binding again drops the bones, the track maps and any held poses.
void PoseMixer::Bind(Transform& root, const ControllerData& data, const std::vector<Transform*>& alsoRotated,
                     const std::string& owner) {
    bones.clear();
    trackBones.assign(data.clips.size(), {});
    for (std::size_t clipIndex = 0; clipIndex < data.clips.size(); ++clipIndex) {
        const AnimationClip* clip = ClipAt(data, static_cast<int>(clipIndex));
        if (clip == nullptr) {
            continue;
        }
        const auto& tracks = clip->Tracks();
        std::vector<int>& map = trackBones[clipIndex];
        // Tracks that stay at -1, being unplayable or without a bone, are skipped by Sample.
        map.assign(tracks.size(), -1);
        for (std::size_t track = 0; track < tracks.size(); ++track) {
            if (!clip->IsTrackPlayable(static_cast<int>(track))) {
                continue;
            }
            const int bone = BoneFor(root, tracks[track].path, owner);
            Bone& bound = bones[static_cast<std::size_t>(bone)];
            if (!bound.transform) {
                continue;
            }
            map[track] = bone;
            // Write touches just the channels flagged here, so a bone that clips only rotate keeps
            // the position and scale other code gives it.
            switch (tracks[track].property) {
            case TrackProperty::Position:
                bound.position = true;
                break;
            case TrackProperty::Rotation:
            case TrackProperty::EulerRotation:
                bound.rotation = true;
                break;
            case TrackProperty::Scale:
                bound.scale = true;
                break;
            }
        }
    }
    // Bones turned by other code get their rotation written each frame as well, falling back to
    // rest when no clip turns them, so that such turns start from a fresh rotation instead of
    // adding up.
    for (Transform* extra : alsoRotated) {
        if (extra == nullptr || extra == &root || !extra->IsChildOf(root)) {
            continue;
        }
        Bone& bound = bones[static_cast<std::size_t>(BoneFor(root, PathBelow(root, *extra), owner))];
        // Looking up by path can land on a different transform when siblings share a name; the
        // flag is then left alone.
        if (bound.transform == extra) {
            bound.rotation = true;
        }
    }
    masks.assign(data.layers.size(), {});
    for (std::size_t layer = 0; layer < data.layers.size(); ++layer) {
        masks[layer].resize(bones.size());
        for (std::size_t bone = 0; bone < bones.size(); ++bone) {
            // The || binds tighter than the ?:, so layer 0 gets 1 for every bone and other layers
            // ask their mask.
            masks[layer][bone] = layer == 0 || InMask(data.layers[layer].mask, bones[bone].path) ? 1 : 0;
        }
    }
    layers.resize(data.layers.size());
    frozen.resize(data.layers.size());
    for (std::size_t layer = 0; layer < data.layers.size(); ++layer) {
        layers[layer].Resize(bones.size());
        frozen[layer].Resize(bones.size());
    }
    position.resize(bones.size());
    rotation.resize(bones.size());
    scale.resize(bones.size());
    // Starts the output at rest, so a Write before any layer is blended yields the rest pose.
    BeginFrame();
}

void PoseMixer::BeginFrame() {
    for (std::size_t bone = 0; bone < bones.size(); ++bone) {
        position[bone] = bones[bone].restPosition;
        rotation[bone] = bones[bone].restRotation;
        scale[bone] = bones[bone].restScale;
    }
}

// Copies the sums of the layer's last blend, so it must run before the next BlendLayer clears
// them. Those sums already include an earlier held pose's share, so a fade cut short twice still
// fades out of the pose it had.
void PoseMixer::Freeze(int layer) {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        return;
    }
    frozen[static_cast<std::size_t>(layer)] = layers[static_cast<std::size_t>(layer)];
}

void PoseMixer::Sample(Accumulator& into, const ControllerData& data, int clipIndex, float seconds,
                       float weight, bool additive) const {
    const AnimationClip* clip = ClipAt(data, clipIndex);
    // The track maps are those of the last Bind; a clip index beyond them has no map to play
    // through.
    if (clip == nullptr || clipIndex >= static_cast<int>(trackBones.size())) {
        return;
    }
    const std::vector<int>& map = trackBones[static_cast<std::size_t>(clipIndex)];
    const float time = clip->ClipTime(seconds);
    const auto& tracks = clip->Tracks();
    for (std::size_t track = 0; track < map.size(); ++track) {
        const int bone = map[track];
        if (bone < 0) {
            continue;
        }
        const auto slot = static_cast<std::size_t>(bone);
        const int trackIndex = static_cast<int>(track);
        switch (tracks[track].property) {
        case TrackProperty::Position: {
            Vector3 value = clip->SampleVector(trackIndex, time);
            // An additive layer stores the change since the clip's start: a position of 3 that
            // began at 1 adds 2.
            if (additive) {
                value -= clip->SampleVector(trackIndex, 0.0f);
            }
            into.position[slot] += weight * value;
            into.coverage[slot].x += weight;
            break;
        }
        case TrackProperty::Rotation:
        case TrackProperty::EulerRotation: {
            Quaternion value = clip->SampleRotation(trackIndex, time);
            if (additive) {
                // The start is taken off on the left, which leaves the turn in the bone's own
                // frame. Combine relies on this when it multiplies the turn on the right.
                value = glm::inverse(clip->SampleRotation(trackIndex, 0.0f)) * value;
            }
            // Additive turns gather around identity and full rotations around rest. Combine later
            // adds that same reference for the uncovered share, so the signs agree.
            AddRotation(into.rotation[slot], value, additive ? IdentityRotation() : bones[slot].restRotation,
                        weight);
            into.coverage[slot].y += weight;
            break;
        }
        case TrackProperty::Scale: {
            Vector3 value = clip->SampleVector(trackIndex, time);
            if (additive) {
                const Vector3 start = clip->SampleVector(trackIndex, 0.0f);
                for (int axis = 0; axis < 3; ++axis) {
                    // Scale changes are ratios: from 2 to 3 gives 1.5. An axis that starts at
                    // about zero has no usable ratio and counts as unchanged.
                    value[axis] = std::abs(start[axis]) > 1e-6f ? value[axis] / start[axis] : 1.0f;
                }
            }
            into.scale[slot] += weight * value;
            into.coverage[slot].z += weight;
            break;
        }
        }
    }
}

// Sums the held pose and the samples, then merges them into the output. The frozen share and the
// sample weights should add up to no more than 1, because the base layer does not scale down
// larger sums.
void PoseMixer::BlendLayer(const ControllerData& data, int layer, float weight, float frozenWeight,
                           const std::vector<PoseSample>& samples) {
    if (layer < 0 || layer >= static_cast<int>(layers.size())) {
        return;
    }
    const LayerData& layerData = data.layers[static_cast<std::size_t>(layer)];
    // Layer 0 has nothing beneath it to add to, so it is sampled as full values whatever its
    // blending says.
    const bool additive = layer > 0 && layerData.blending == AnimatorLayerBlending::Additive;
    Accumulator& accumulator = layers[static_cast<std::size_t>(layer)];
    accumulator.Clear();
    const Accumulator& held = frozen[static_cast<std::size_t>(layer)];
    if (frozenWeight > 0.0f && held.valid) {
        accumulator.AddScaled(held, frozenWeight);
    }
    for (const PoseSample& sample : samples) {
        Sample(accumulator, data, sample.clip, sample.to, sample.weight, additive);
    }
    // From here on a Freeze of this layer copies a real pose.
    accumulator.valid = true;
    Combine(accumulator, layer, layerData.blending, layer == 0 ? 1.0f : weight);
}

void PoseMixer::Combine(const Accumulator& layer, int layerIndex, AnimatorLayerBlending blending,
                        float weight) {
    const std::vector<char>& mask = masks[static_cast<std::size_t>(layerIndex)];
    for (std::size_t bone = 0; bone < bones.size(); ++bone) {
        const Bone& bound = bones[bone];
        const Vector3 covered = layer.coverage[bone];
        if (layerIndex == 0) {
            // The base layer poses every channel: what its clips leave uncovered returns to rest.
            position[bone] = layer.position[bone] + std::max(0.0f, 1.0f - covered.x) * bound.restPosition;
            // Rest fills the missing share: a clip of weight 0.7 that puts x at 2 over a rest of 1
            // gives 1.4 + 0.3 = 1.7 for position, and rotation and scale work the same way.
            Vector4 turn = layer.rotation[bone];
            turn += std::max(0.0f, 1.0f - covered.y) * AsVector(bound.restRotation);
            rotation[bone] = AsRotation(turn);
            scale[bone] = layer.scale[bone] + std::max(0.0f, 1.0f - covered.z) * bound.restScale;
            continue;
        }
        if (mask[bone] == 0 || weight <= 0.0f) {
            continue;
        }
        if (blending == AnimatorLayerBlending::Additive) {
            position[bone] += weight * layer.position[bone];
            Vector4 delta = layer.rotation[bone];
            // The uncovered share counts as no turn, and identity has nothing but w, so adding to
            // w is enough.
            delta.w += std::max(0.0f, 1.0f - covered.y);
            rotation[bone] =
                glm::normalize(rotation[bone] * Slerp(IdentityRotation(), AsRotation(delta), weight));
            // The uncovered share counts as ratio 1. A ratio of 1.5 at layer weight 0.5 then
            // multiplies the scale by 1.25.
            const Vector3 ratio = layer.scale[bone] + Vector3(std::max(0.0f, 1.0f - covered.z));
            scale[bone] *= Vector3(1.0f) + weight * (ratio - Vector3(1.0f));
            continue;
        }
        // Dividing by the coverage averages over the clips that do move this bone, and the
        // coverage then limits how far the layer takes over. One clip of weight 0.4 on a layer of
        // weight 0.5 is mixed in at its full value by 0.2; a bone no clip moves keeps the lower
        // layers' pose.
        if (covered.x > kNoCoverage) {
            position[bone] = glm::mix(position[bone], layer.position[bone] / covered.x,
                                      weight * std::min(covered.x, 1.0f));
        }
        if (covered.y > kNoCoverage) {
            // No division is needed here, because AsRotation normalises the sum whatever its
            // coverage.
            rotation[bone] =
                Slerp(rotation[bone], AsRotation(layer.rotation[bone]), weight * std::min(covered.y, 1.0f));
        }
        if (covered.z > kNoCoverage) {
            scale[bone] =
                glm::mix(scale[bone], layer.scale[bone] / covered.z, weight * std::min(covered.z, 1.0f));
        }
    }
}

// Bones whose path was not found keep their place in the list, so that indices match the buffers,
// and are passed over here by their null transform.
void PoseMixer::Write() const {
    for (std::size_t bone = 0; bone < bones.size(); ++bone) {
        const Bone& bound = bones[bone];
        Transform* transform = bound.transform.Get();
        if (transform == nullptr) {
            continue;
        }
        if (bound.position) {
            transform->SetLocalPosition(position[bone]);
        }
        if (bound.rotation) {
            transform->SetLocalRotation(rotation[bone]);
        }
        if (bound.scale) {
            transform->SetLocalScale(scale[bone]);
        }
    }
}

} // namespace engine::detail
