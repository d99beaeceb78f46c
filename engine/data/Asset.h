#pragma once

#include "engine/core/Object.h"

#include <string>

namespace engine {

/// Base of everything loaded from assets/: data assets, prefabs, clips, textures, meshes.
/// Owned by the resource cache and kept for the process.
class Asset : public Object {
public:
    /// The path under assets/ it was loaded from ("sounds/ui/click.wav"); empty for assets made in code.
    const std::string& GetPath() const { return path; }

    void SetPath(std::string value) { path = std::move(value); }

private:
    std::string path;
};

/// A designer-made asset holding configuration: fields registered like a component's, loaded from
/// JSON under assets/data/.
class DataAsset : public Asset {
public:
    /// Runs after the asset's fields have been read.
    virtual void OnLoaded() {}
};

} // namespace engine
