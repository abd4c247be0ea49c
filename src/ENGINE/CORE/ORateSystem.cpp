#include "ENGINE/CORE/ORateSystem.h"

ORateSystem::ORateSystem(std::string aGameStoreId, std::string aGameName, const std::optional<std::string>&)
    : _gameStoreId(std::move(aGameStoreId)), _gameName(std::move(aGameName)) {}

void ORateSystem::showDialog(HideCallBack aOnHide) {
    // A prompt that never answers would keep the caller's input lock for good.
    if (aOnHide) aOnHide(-1);
}
