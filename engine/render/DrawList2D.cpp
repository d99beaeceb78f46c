/*
 * Keeps one list for the whole program; Quads returns a live reference, so Add and Clear change
 * it.
 */
#include "engine/render/DrawList2D.h"

namespace engine::DrawList2D {
namespace {

std::vector<Quad2D>& List() {
    static std::vector<Quad2D> quads;
    return quads;
}

} // namespace

void Add(const Quad2D& quad) {
    List().push_back(quad);
}

const std::vector<Quad2D>& Quads() {
    return List();
}

void Clear() {
    List().clear();
}

} // namespace engine::DrawList2D
