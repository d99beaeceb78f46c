/*
 * Maps ids to live objects through one process-wide table. Constructing an Object claims a slot
 * and destroying it releases the slot under a new generation, which is how ResolveObject tells a
 * stale id from a current one. Destroy frees nothing itself; it hands the object to SceneGraph.
 */
#include "engine/core/Object.h"

#include "engine/core/detail/ObjectTable.h"
#include "engine/core/detail/SceneGraph.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Object* object = nullptr;
    // Starting at 1 keeps the id of slot 0 from packing to the null value.
    std::uint32_t generation = 1;
};

struct Table {
    std::vector<Slot> slots;
    std::vector<std::uint32_t> freeSlots;
};

Table& Objects() {
    // Built on first use, so objects created during static initialisation find it ready.
    static Table table;
    return table;
}

} // namespace

namespace detail {

ObjectId RegisterObject(Object* object) {
    Table& table = Objects();
    std::uint32_t slot = 0;
    if (!table.freeSlots.empty()) {
        // The slot freed last is reused first, with the generation that UnregisterObject already
        // advanced.
        slot = table.freeSlots.back();
        table.freeSlots.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(table.slots.size());
        table.slots.emplace_back();
    }
    table.slots[slot].object = object;
    return ObjectId::Make(slot, table.slots[slot].generation);
}

void UnregisterObject(ObjectId id) {
    Table& table = Objects();
    Slot& slot = table.slots[id.Slot()];
    slot.object = nullptr;
    // Generation 0 is never used so that a null id never matches.
    slot.generation = slot.generation == 0xffffffffu ? 1 : slot.generation + 1;
    table.freeSlots.push_back(id.Slot());
}

} // namespace detail

Object::Object() : id(detail::RegisterObject(this)) {
}

Object::~Object() {
    // Base destructors run last, so the id still resolves while derived destructors execute.
    detail::UnregisterObject(id);
}

Object* ResolveObject(ObjectId id) {
    if (id.IsNull()) {
        return nullptr;
    }
    const Table& table = Objects();
    if (id.Slot() >= table.slots.size()) {
        return nullptr;
    }
    const Slot& slot = table.slots[id.Slot()];
    // If slot 3 was freed at generation 5 it now holds 6, so the old id yields null even when a
    // new object lives there.
    return slot.generation == id.Generation() ? slot.object : nullptr;
}

void Destroy(Object* object) {
    if (object != nullptr) {
        SceneGraph::MarkDestroyed(*object);
    }
}

void Destroy(Object* object, float delaySeconds) {
    if (object != nullptr) {
        SceneGraph::MarkDestroyed(*object, delaySeconds);
    }
}

} // namespace engine
