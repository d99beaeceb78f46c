#pragma once

#include <array>

namespace engine::detail {

enum class ProgramKind { Lit, Unlit, Outline, Overlay };

/// A linked program and the locations of the uniforms the renderer sets (-1 when a variant lacks one).
struct Program {
    unsigned int id = 0;
    int model = -1;
    int view = -1;
    int projection = -1;
    int normalMatrix = -1;
    int color = -1;
    int mainTex = -1;
    int mainTexST = -1;
    int lightDirection = -1;
    int lightColor = -1;
    int ambient = -1;
    int fogColor = -1;
    int fogParams = -1;
    int outlineWidth = -1;
    int viewportSize = -1;
    int screenSize = -1;
};

/// The built-in programs, compiled for the context's dialect: GLSL 3.30 core on desktop OpenGL, GLSL ES
/// 3.00 on OpenGL ES. The sources are the same; only the header differs.
class ShaderLibrary {
public:
    ShaderLibrary() = default;
    ~ShaderLibrary();
    ShaderLibrary(const ShaderLibrary&) = delete;
    ShaderLibrary& operator=(const ShaderLibrary&) = delete;

    /// Compiles every program; false (errors logged) when one fails.
    bool Build(bool gles);

    const Program& Get(ProgramKind kind) const { return programs[static_cast<int>(kind)]; }

private:
    std::array<Program, 4> programs{};
};

} // namespace engine::detail
