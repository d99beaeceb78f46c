/*
 * Runs the interface's two steps in a frame: pointer input, then drawing. Both steps lay out the
 * root canvases before using them, the first for hit tests and the second for the quads it sends
 * to DrawList2D. The pointer dispatcher and the GUI pass are shared state outside the system
 * object, so creating a system resets them. Type registration for the interface also lives here.
 */
#include "engine/ui/Ui.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Shadow.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/detail/CanvasTraversal.h"
#include "engine/ui/detail/GuiPass.h"
#include "engine/ui/detail/InputFeed.h"
#include "engine/ui/detail/PointerDispatcher.h"

#include <vector>

namespace engine {
namespace {

class UiSystem final : public EngineSystem {
public:
    const char* Kind() const override { return "ui"; }

    void PollDevices() override {
        // Runs even without an event system; the dispatcher reset below follows it.
        input.FeedFrame();
        detail::PointerDispatcher& dispatcher = detail::PointerDispatcher::Get();
        const EventSystem* current = EventSystem::Current();
        if (current == nullptr) {
            // Without an event system the interface takes no pointer input.
            dispatcher.Reset();
            return;
        }
        // Hit tests must see the layout the pointer will land on, including this frame's changes.
        for (const Canvas* canvas : detail::RootCanvasesInDrawOrder()) {
            detail::LayOutCanvas(*canvas);
        }
        dispatcher.Dispatch(current->pixelDragThreshold);
    }

    void Render() override {
        // A list of references rather than raw pointers: each is resolved just before use, and one
        // that yields null is skipped.
        const std::vector<Ref<Selectable>> selectables = Selectable::AllSelectables();
        for (const Ref<Selectable>& selectable : selectables) {
            if (Selectable* live = selectable.Get()) {
                live->RefreshState();
            }
        }
        // Declared outside the loops so that its storage is reused from graphic to graphic.
        std::vector<Quad2D> quads;
        for (const Canvas* canvas : detail::RootCanvasesInDrawOrder()) {
            // Laid out again because pointer handlers and other code may have changed things since
            // the input step.
            detail::LayOutCanvas(*canvas);
            for (Graphic* graphic : detail::GraphicsInDrawOrder(*canvas)) {
                // Advances the fade before the quads are built, so they show this frame's alpha.
                graphic->UpdateCrossFade(Time::DeltaTime(), Time::UnscaledDeltaTime());
                quads.clear();
                graphic->BuildScreenQuads(quads);
                for (Quad2D& quad : quads) {
                    if (canvas->pixelPerfect) {
                        for (Vector2& corner : quad.corners) {
                            // Each corner is rounded on its own, so a quad may change size
                            // slightly: edges at 10.4 and 20.6 become 10 and 21.
                            corner = glm::round(corner);
                        }
                    }
                    DrawList2D::Add(quad);
                }
            }
        }
        // Comes after the canvases so that its drawing is appended behind theirs in the list and
        // lands on top.
        detail::GuiPass::Run();
    }

private:
    detail::InputFeed input;
};

} // namespace

// Base types come before the types that name them as a base, such as Graphic before Text and
// Selectable before Toggle.
void RegisterUiTypes() {
    RectTransform::Register();
    Canvas::Register();
    CanvasScaler::Register();
    Graphic::Register();
    Image::Register();
    Text::Register();
    BaseMeshEffect::Register();
    Shadow::Register();
    Outline::Register();
    Selectable::Register();
    Button::Register();
    Toggle::Register();
    Slider::Register();
    Scrollbar::Register();
    LayoutElement::Register();
    LayoutGroup::Register();
    HorizontalOrVerticalLayoutGroup::Register();
    HorizontalLayoutGroup::Register();
    VerticalLayoutGroup::Register();
    GridLayoutGroup::Register();
    GraphicRaycaster::Register();
    EventSystem::Register();
    Font::RegisterLoader();
}

std::shared_ptr<EngineSystem> CreateUiSystem() {
    detail::PointerDispatcher::Get().Reset();
    detail::GuiPass::Reset();
    return std::make_shared<UiSystem>();
}

} // namespace engine
