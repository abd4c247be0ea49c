#pragma once
#include <memory>
#include <string>

#include "AD/IAdIn.h"
#include "AD/IAdProviderState.h"
#include "runtime/Value.h"

namespace AD {

// An active ad network of the configuration.
struct Provider {
    std::string name;
    double state = IAdProviderState::IAD_PROVIDER_STATE_IDLE;
    bool need = false;  // some channel with a positive weight names it
    rt::Value params;   // the whole configuration entry, for the adapter's Init
    std::shared_ptr<IAdIn> obj;
};

}  // namespace AD
