#include "platform/gl/GlContext.hpp"

namespace vorlix {

namespace {
// Process-wide: the process has one window and so one GL context at a time.
std::uint64_t generation = 1;
} // namespace

std::uint64_t GlContext::Generation() { return generation; }

void GlContext::Replaced() { ++generation; }

} // namespace vorlix
