#include "ENGINE/CORE/OMobileSupportSystem.h"

#include <stdexcept>

OMobileSupportSystem::OMobileSupportSystem() { throw std::logic_error("Abstract class error."); }
