/*
 * Keeps an engine running for the lifetime of a BenchEngine object and advances it by a sixtieth
 * of a second per Frame call. The constructor initialises the engine, then registers the data
 * types and BenchPart's fields by name; the destructor shuts it down and clears the log capture.
 */
#include "bench/engine/core/CoreBenchSupport.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Reflection.h"

namespace veltra::bench {

BenchEngine::BenchEngine() {
    engine::Log::SetEcho(false);
    engine::Engine::Initialize();
    engine::RegisterDataTypes();
    engine::TypeBuilder<BenchPart>("BenchPart")
        .Base<engine::Component>()
        .Field("health", &BenchPart::health)
        .Field("ammo", &BenchPart::ammo)
        .Field("title", &BenchPart::title)
        .Field("offset", &BenchPart::offset)
        .Field("target", &BenchPart::target)
        .Field("peer", &BenchPart::peer)
        .Field("curve", &BenchPart::curve);
}

BenchEngine::~BenchEngine() {
    engine::Engine::Shutdown();
    engine::Log::ClearCapture();
}

void BenchEngine::Frame() const {
    engine::Engine::RunFrame(1.0f / 60.0f);
}

} // namespace veltra::bench
