#pragma once

#include "engine/anim/detail/ControllerData.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::detail {

/// A clip's share of a layer and the stretch of it played this frame (playback seconds, running on past the
/// clip's end).
struct PoseSample {
    int clip = -1;
    float weight = 0.0f;
    float from = 0.0f;
    float to = 0.0f;
};

/// The animated bones of one animator and the blending of its layers into their local poses.
/// Bones and channels no clip animates are never written; bones a base-layer clip leaves out return to the
/// pose they had when bound.
class PoseMixer {
public:
    /// Finds the bones the controller's clips animate below `root` and records their current pose as rest.
    /// `alsoRotated` are bones below `root` whose rotation is written every frame even if no clip animates it
    /// (bones IK turns, so its turn never outlives its frame). Paths that lead nowhere are reported once,
    /// naming `owner`.
    void Bind(Transform& root, const ControllerData& data, const std::vector<Transform*>& alsoRotated,
              const std::string& owner);

    /// Starts a frame's pose (from nothing: the base layer defines every animated channel).
    void BeginFrame();

    /// Mixes one layer from its samples and, with `frozenWeight`, the pose it had when its last fade was cut
    /// short; then lays it over the layers below with `weight`.
    void BlendLayer(const ControllerData& data, int layer, float weight, float frozenWeight,
                    const std::vector<PoseSample>& samples);

    /// Keeps the layer's last mixed pose to fade out of.
    void Freeze(int layer);

    /// Writes the frame's pose to the bones.
    void Write() const;

    int BoneCount() const { return static_cast<int>(bones.size()); }

private:
    struct Bone {
        Ref<Transform> transform;
        std::string path;
        Vector3 restPosition{0.0f};
        Quaternion restRotation = IdentityRotation();
        Vector3 restScale{1.0f};
        bool position = false;
        bool rotation = false;
        bool scale = false;
    };

    /// Weighted sums of a layer's contributions and how much of each channel they cover.
    struct Accumulator {
        std::vector<Vector3> position;
        std::vector<Vector4> rotation;
        std::vector<Vector3> scale;
        std::vector<Vector3> coverage;
        bool valid = false;

        void Resize(std::size_t count);
        void Clear();
        void AddScaled(const Accumulator& other, float factor);
    };

    int BoneFor(Transform& root, const std::string& path, const std::string& owner);
    void Sample(Accumulator& into, const ControllerData& data, int clipIndex, float seconds, float weight,
                bool additive) const;
    void Combine(const Accumulator& layer, int layerIndex, AnimatorLayerBlending blending, float weight);

    std::vector<Bone> bones;
    /// Per clip of the controller, per track: the bone it drives, or -1.
    std::vector<std::vector<int>> trackBones;
    /// Per layer, per bone: whether the layer's mask lets it move the bone.
    std::vector<std::vector<char>> masks;
    std::vector<Accumulator> layers;
    std::vector<Accumulator> frozen;
    std::vector<Vector3> position;
    std::vector<Quaternion> rotation;
    std::vector<Vector3> scale;
};

} // namespace engine::detail
