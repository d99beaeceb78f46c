/*
 * Turns immediate-mode GUI calls into quads for the GUI pass. Drawing happens only while the
 * current event is a repaint; at other times the calls return without effect, so callers may issue
 * them for every event. Rectangles have a top-left origin with y down, while texture coordinates
 * and text layout have y up, and the helpers convert between the two. Quads are appended in call
 * order, and the matrix helpers change the shared GUI matrix, where their effect accumulates until
 * it is reset.
 */
#include "engine/ui/GUI.h"

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"
#include "engine/ui/detail/ColorMath.h"
#include "engine/ui/detail/GuiPass.h"

#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr int kLabelFontSize = 12;
constexpr Color kBoxColor{0.1f, 0.1f, 0.1f, 0.75f};
constexpr Color kTextColor{1.0f, 1.0f, 1.0f, 1.0f};

/// A quad over a GUI rectangle: top-left origin, so the bottom corners have the larger y.
Quad2D GuiQuad(const Rect& position, const Rect& uv, const Texture* texture, Color tint) {
    // Corners run bottom left, top left, top right, bottom right, and the texture coordinates
    // follow the same order. The lower edge on screen gets the smaller v, which keeps pictures
    // upright.
    Quad2D quad;
    quad.corners[0] = {position.x, position.y + position.height};
    quad.corners[1] = {position.x, position.y};
    quad.corners[2] = {position.x + position.width, position.y};
    quad.corners[3] = {position.x + position.width, position.y + position.height};
    quad.uv[0] = {uv.x, uv.y};
    quad.uv[1] = {uv.x, uv.y + uv.height};
    quad.uv[2] = {uv.x + uv.width, uv.y + uv.height};
    quad.uv[3] = {uv.x + uv.width, uv.y};
    quad.texture = texture;
    quad.color = tint;
    return quad;
}

void DrawText(const Rect& position, std::string_view text, TextAnchor alignment) {
    TextGenerationSettings settings;
    settings.font = Font::Default();
    settings.fontSize = kLabelFontSize;
    settings.alignment = alignment;
    settings.color = kTextColor;
    // Laid out at the origin; the rectangle's position is added when the corners are flipped.
    const Rect local{0.0f, 0.0f, position.width, position.height};
    const TextLayout layout = TextGenerator::Generate(text, local, settings);
    for (Quad2D quad : layout.quads) {
        // Laid out with y up inside the rectangle; GUI pixels run down from its top.
        for (Vector2& corner : quad.corners) {
            // In a rectangle at y = 100 with height 20, a corner 15 above the bottom lands at 100
            // + 20 - 15 = 105.
            corner = Vector2{position.x + corner.x, position.y + position.height - corner.y};
        }
        detail::GuiPass::Append(quad);
    }
}

} // namespace

// Null means no event is being handled, and the drawing calls test for that before reading the
// type.
const Event* Event::current = nullptr;
Color GUI::color{1.0f, 1.0f, 1.0f, 1.0f};
int GUI::depth = 0;
Matrix4 GUI::matrix{1.0f};

void GUI::DrawTexture(const Rect& position, const Texture* image, ScaleMode scaleMode, float imageAspect) {
    if (image == nullptr || Event::current == nullptr || Event::current->type != EventType::Repaint) {
        return;
    }
    Rect placed = position;
    Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    // A positive argument overrides the picture's own proportions. An image without height counts
    // as square, which avoids dividing by zero.
    const float aspect = imageAspect > 0.0f ? imageAspect
                         : image->Height() > 0
                             ? static_cast<float>(image->Width()) / static_cast<float>(image->Height())
                             : 1.0f;
    // Stretching needs no adjustment, and an empty rectangle has no usable aspect ratio, so both
    // keep the full rectangle and the whole picture.
    if (scaleMode != ScaleMode::StretchToFill && position.width > 0.0f && position.height > 0.0f) {
        const float rectAspect = position.width / position.height;
        if (scaleMode == ScaleMode::ScaleToFit) {
            // A square picture in a 200 x 100 rectangle is drawn 100 wide and shifted right by 50,
            // leaving equal bars at both sides.
            if (rectAspect > aspect) {
                placed.width = position.height * aspect;
                placed.x += (position.width - placed.width) * 0.5f;
            } else {
                placed.height = position.width / aspect;
                placed.y += (position.height - placed.height) * 0.5f;
            }
        } else if (rectAspect > aspect) {
            // Wider than the picture: show its full width and crop top and bottom.
            uv.height = aspect / rectAspect;
            // Centres the crop: a square picture in a 200 x 100 rectangle shows half its height,
            // from v = 0.25 to 0.75.
            uv.y = (1.0f - uv.height) * 0.5f;
        } else {
            // Narrower than the picture: show its full height and crop left and right. A square
            // picture in a 100 x 200 rectangle shows u from 0.25 to 0.75.
            uv.width = rectAspect / aspect;
            uv.x = (1.0f - uv.width) * 0.5f;
        }
    }
    detail::GuiPass::Append(GuiQuad(placed, uv, image, Color{1.0f, 1.0f, 1.0f, 1.0f}));
}

void GUI::DrawRect(const Rect& position, Color fill) {
    if (Event::current == nullptr || Event::current->type != EventType::Repaint) {
        return;
    }
    detail::GuiPass::Append(GuiQuad(position, Rect{0.0f, 0.0f, 1.0f, 1.0f}, nullptr, fill));
}

void GUI::Box(const Rect& position, std::string_view text) {
    // Appended before the text so that the label lies over the background. DrawRect makes its own
    // repaint check.
    DrawRect(position, kBoxColor);
    if (!text.empty() && Event::current != nullptr && Event::current->type == EventType::Repaint) {
        DrawText(position, text, TextAnchor::MiddleCenter);
    }
}

void GUI::Label(const Rect& position, std::string_view text) {
    if (Event::current != nullptr && Event::current->type == EventType::Repaint) {
        DrawText(position, text, TextAnchor::UpperLeft);
    }
}

void GUIUtility::RotateAroundPivot(float angle, Vector2 pivot) {
    const Vector3 centre{pivot.x, pivot.y, 0.0f};
    // Each glm call multiplies on the right, so points go through these steps in reverse: pivot to
    // the origin, turn, then back.
    Matrix4 turn = glm::translate(Matrix4(1.0f), centre);
    turn = glm::rotate(turn, angle * kDeg2Rad, Vector3{0.0f, 0.0f, 1.0f});
    turn = glm::translate(turn, -centre);
    // Multiplied on the left, so this turn applies after the transforms already set, and the pivot
    // is in the coordinates they produce. A positive angle takes x towards y, which is clockwise
    // with y down.
    GUI::matrix = turn * GUI::matrix;
}

void GUIUtility::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    const Vector3 centre{pivot.x, pivot.y, 0.0f};
    Matrix4 grow = glm::translate(Matrix4(1.0f), centre);
    // Depth keeps a scale of 1. With a scale of 2 about (100, 100), the point (110, 100) moves to
    // (120, 100) and the pivot stays put.
    grow = glm::scale(grow, Vector3{scale.x, scale.y, 1.0f});
    grow = glm::translate(grow, -centre);
    GUI::matrix = grow * GUI::matrix;
}

} // namespace engine
