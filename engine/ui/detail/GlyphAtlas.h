#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace engine::detail {

/// Shelf packing of glyph bitmaps into square RGBA pages; a full page is kept and a new one started.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int sidePixels) : pageSize(sidePixels) {}

    struct Placement {
        Texture* page = nullptr;
        int x = 0;
        int y = 0;
    };

    /// Room for a width x height bitmap (with a pixel of padding around it); null page when it is
    /// larger than a page.
    Placement Place(int width, int height);

    int PageSize() const { return pageSize; }

    int PageCount() const { return static_cast<int>(pages.size()); }

private:
    void StartPage();

    int pageSize;
    std::vector<std::unique_ptr<Texture>> pages;
    int cursorX = 0;
    int cursorY = 0;
    int shelfHeight = 0;
};

} // namespace engine::detail
