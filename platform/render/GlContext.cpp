/*
 * Keeps one process-wide context count, which starts at 1 and grows.
 */
#include "platform/render/GlContext.hpp"

namespace vorlix {

namespace {
std::uint64_t generation = 1;
} // namespace

std::uint64_t GlContext::Generation() { return generation; }

void GlContext::Replaced() { ++generation; }

} // namespace vorlix
