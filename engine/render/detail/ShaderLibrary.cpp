/*
 * Holds the GLSL sources of the built-in programs and turns them into linked OpenGL programs.
 * Build puts a dialect header, and for some variants a define, in front of shared source text;
 * Link then compiles both stages through Compile, links them and looks up the uniforms. A failure
 * at any stage is logged and shows up as a program id of 0, which Build turns into false.
 */
#include "engine/render/detail/ShaderLibrary.h"

#include "engine/core/Log.h"

#include <epoxy/gl.h>
#include <fmt/format.h>

#include <string>

namespace engine::detail {
namespace {

// GLSL wants #version ahead of all other code, so the headers come first and the LIT or OUTLINE
// define after them. The ES header sets a float precision because ES fragment shaders have no
// default for it.
constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// The outline offset is worked out in clip space. Clip coordinates span 2 units across the
// viewport, so a width of 2 pixels on 800 is 2 * 2 / 800 = 0.005; multiplying by clip.w cancels
// the later perspective divide and keeps the width constant at every depth. A normal that points
// straight along the view has almost no screen direction and is left unpushed, which avoids
// dividing by zero.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec3 aSmoothNormal;

uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;
#ifdef OUTLINE
uniform float uOutlineWidth;
uniform vec2 uViewportSize;
#endif

out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDistance;

void main() {
    vec4 view = uView * (uModel * vec4(aPosition, 1.0));
    vec4 clip = uProjection * view;
#ifdef OUTLINE
    // Push the vertex out on screen along its smoothed normal, by a width in pixels.
    vec3 normal = dot(aSmoothNormal, aSmoothNormal) > 1e-8 ? aSmoothNormal : aNormal;
    vec3 viewNormal = mat3(uView) * (uNormalMatrix * normal);
    vec2 onScreen = (uProjection * vec4(viewNormal, 0.0)).xy;
    float length2 = dot(onScreen, onScreen);
    if (length2 > 1e-12) {
        clip.xy += onScreen * inversesqrt(length2) * uOutlineWidth * 2.0 / uViewportSize * clip.w;
    }
#endif
    gl_Position = clip;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vColor = aColor;
    vDistance = length(view.xyz);
}
)";

// uLightDirection points towards the light and should have unit length, as only the normal is
// normalised here; a zero normal receives ambient light alone. The fog mode is a float, so it is
// compared at the halves between modes. Linear fog from 10 to 50 gives (30 - 10) / 40 = 0.5 at
// distance 30, and the 1e-4 floor keeps an equal start and end from dividing by zero. Light and
// fog leave alpha unchanged.
constexpr const char* kMeshFragment = R"(
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDistance;

uniform vec4 uColor;
uniform sampler2D uMainTex;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec4 uFogColor;
// x: 0 none, 1 linear, 2 exponential, 3 exponential squared; y start; z end; w density.
uniform vec4 uFogParams;

layout(location = 0) out vec4 fragColor;

float FogAmount(float distance) {
    if (uFogParams.x < 0.5) {
        return 0.0;
    }
    if (uFogParams.x < 1.5) {
        float span = max(uFogParams.z - uFogParams.y, 1e-4);
        return clamp((distance - uFogParams.y) / span, 0.0, 1.0);
    }
    float d = uFogParams.w * distance;
    return uFogParams.x < 2.5 ? 1.0 - exp(-d) : 1.0 - exp(-d * d);
}

void main() {
#ifdef OUTLINE
    fragColor = uColor;
#else
    vec4 base = texture(uMainTex, vUv) * uColor * vColor;
#ifdef LIT
    float length2 = dot(vNormal, vNormal);
    float diffuse = 0.0;
    if (length2 > 1e-12) {
        diffuse = max(dot(vNormal * inversesqrt(length2), uLightDirection), 0.0);
    }
    base.rgb *= uAmbient + uLightColor * diffuse;
#endif
    base.rgb = mix(base.rgb, uFogColor.rgb, FogAmount(vDistance));
    fragColor = base;
#endif
}
)";

// Positions are in screen units with the origin at the bottom left: x = 400 on a width of 800
// becomes 400 / 800 * 2 - 1 = 0. The attribute locations are those of GpuVertex, so
// BindVertexLayout serves this program too.
constexpr const char* kOverlayVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;

uniform vec2 uScreenSize;

out vec2 vUv;
out vec4 vColor;

void main() {
    gl_Position = vec4(aPosition.xy / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

constexpr const char* kOverlayFragment = R"(
in vec2 vUv;
in vec4 vColor;

uniform sampler2D uMainTex;

layout(location = 0) out vec4 fragColor;

void main() {
    fragColor = texture(uMainTex, vUv) * vColor;
}
)";

unsigned int Compile(GLenum stage, const std::string& source, const char* label) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
        Log::Error(fmt::format("Renderer: the {} {} shader does not compile: {}", label,
                               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Program Link(const std::string& header, const char* vertex, const char* fragment, const char* label) {
    Program program;
    const GLuint vs = Compile(GL_VERTEX_SHADER, header + vertex, label);
    // Compiled even when the vertex stage has failed, so that one run logs the errors of both.
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, header + fragment, label);
    if (vs == 0 || fs == 0) {
        // glDeleteShader ignores 0, so the stage that failed needs no test.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return program;
    }
    const GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // An attached shader is only marked for deletion and goes away with its program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof(log), nullptr, log);
        Log::Error(fmt::format("Renderer: the {} program does not link: {}", label, log));
        glDeleteProgram(id);
        return program;
    }
    program.id = id;
    // A uniform the variant does not use yields -1, and glUniform calls ignore that location, so
    // the same setting code can serve every variant.
    program.model = glGetUniformLocation(id, "uModel");
    program.view = glGetUniformLocation(id, "uView");
    program.projection = glGetUniformLocation(id, "uProjection");
    program.normalMatrix = glGetUniformLocation(id, "uNormalMatrix");
    program.color = glGetUniformLocation(id, "uColor");
    program.mainTex = glGetUniformLocation(id, "uMainTex");
    program.mainTexST = glGetUniformLocation(id, "uMainTexST");
    program.lightDirection = glGetUniformLocation(id, "uLightDirection");
    program.lightColor = glGetUniformLocation(id, "uLightColor");
    program.ambient = glGetUniformLocation(id, "uAmbient");
    program.fogColor = glGetUniformLocation(id, "uFogColor");
    program.fogParams = glGetUniformLocation(id, "uFogParams");
    program.outlineWidth = glGetUniformLocation(id, "uOutlineWidth");
    program.viewportSize = glGetUniformLocation(id, "uViewportSize");
    program.screenSize = glGetUniformLocation(id, "uScreenSize");
    // glUniform1i writes to the program in use. The sampler stays on texture unit 0, where the
    // main texture must be bound for drawing.
    glUseProgram(id);
    glUniform1i(program.mainTex, 0);
    glUseProgram(0);
    return program;
}

} // namespace

ShaderLibrary::~ShaderLibrary() {
    for (const Program& program : programs) {
        if (program.id != 0) {
            glDeleteProgram(program.id);
        }
    }
}

bool ShaderLibrary::Build(bool gles) {
    const std::string header = gles ? kEsHeader : kDesktopHeader;
    programs[static_cast<int>(ProgramKind::Lit)] =
        Link(header + "#define LIT\n", kMeshVertex, kMeshFragment, "lit");
    programs[static_cast<int>(ProgramKind::Unlit)] = Link(header, kMeshVertex, kMeshFragment, "unlit");
    programs[static_cast<int>(ProgramKind::Outline)] =
        Link(header + "#define OUTLINE\n", kMeshVertex, kMeshFragment, "outline");
    programs[static_cast<int>(ProgramKind::Overlay)] =
        Link(header, kOverlayVertex, kOverlayFragment, "overlay");
    // Checked after all the links, so that each broken variant gets logged. Programs that did link
    // stay in the array for the destructor to delete.
    for (const Program& program : programs) {
        if (program.id == 0) {
            return false;
        }
    }
    return true;
}

} // namespace engine::detail
