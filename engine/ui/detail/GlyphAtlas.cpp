/*
 * Packs boxes into square texture pages, left to right on shelves, opening a new page when the
 * last is full.
 */
#include "engine/ui/detail/GlyphAtlas.h"

#include <algorithm>

namespace engine::detail {

namespace {
constexpr int kPadding = 1;
}

void GlyphAtlas::StartPage() {
    auto page = std::make_unique<Texture>(pageSize, pageSize, Color{1.0f, 1.0f, 1.0f, 0.0f});
    page->SetName("glyph atlas");
    pages.push_back(std::move(page));
    cursorX = kPadding;
    cursorY = kPadding;
    shelfHeight = 0;
}

GlyphAtlas::Placement GlyphAtlas::Place(int width, int height) {
    // Rejects what even an empty page cannot hold: a page of 256 takes at most 254.
    if (width + 2 * kPadding > pageSize || height + 2 * kPadding > pageSize) {
        return {};
    }
    if (pages.empty()) {
        StartPage();
    }
    if (cursorX + width + kPadding > pageSize) {
        // Next shelf above this one.
        cursorY += shelfHeight + kPadding;
        cursorX = kPadding;
        shelfHeight = 0;
    }
    if (cursorY + height + kPadding > pageSize) {
        StartPage();
    }
    Placement placement{pages.back().get(), cursorX, cursorY};
    cursorX += width + kPadding;
    // The tallest box on a shelf decides where the next one starts.
    shelfHeight = std::max(shelfHeight, height);
    return placement;
}

} // namespace engine::detail
