/*
 * Makes construction throw, and puts the start orientation back to its default on a reset.
 */
#include "ENGINE/CORE/OMobileSupportSystem.h"

#include <stdexcept>

#include "runtime/Reset.h"

OMobileSupportSystem::OMobileSupportSystem() { throw std::logic_error("Abstract class error."); }

namespace {
const rt::OnReset kReset([] { OMobileSupportSystem::orientationStart = "default"; });
}  // namespace
