#pragma once

// Seed inputs of the fuzz targets, made by the project's own writers. Each
// file of fuzz/seeds/ registers the seeds of the target of the same name;
// the seed program writes them as fuzz/corpus/<target>/seed-<label>.

#include <functional>
#include <string>

namespace korvane::fuzz {

// Receives one seed: a label (letters, digits, '-') and its bytes.
using SeedSink = std::function<void(const std::string& label, const std::string& bytes)>;
using SeedMaker = void (*)(const SeedSink& sink);

struct SeedRegistration {
    SeedRegistration(const char* target, SeedMaker maker);
};

} // namespace korvane::fuzz

// At namespace scope of a seed file: KORVANE_FUZZ_SEEDS(bmp) { sink("label", bytes); }
#define KORVANE_FUZZ_SEEDS(target)                                                                    \
    static void korvaneSeeds_##target(const ::korvane::fuzz::SeedSink& sink);                           \
    static const ::korvane::fuzz::SeedRegistration korvaneSeedRegistration_##target(#target,            \
                                                                                    &korvaneSeeds_##target); \
    static void korvaneSeeds_##target(const ::korvane::fuzz::SeedSink& sink)
