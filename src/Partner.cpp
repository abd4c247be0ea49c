#include "Partner.h"

AD::AdManager& Partner::AdManagerSlot::get() {
    if (!iManager) iManager = new AD::AdManager(AD_APP_ID, AD_VERSION);
    return *iManager;
}

void Partner::AdManagerSlot::reset() {
    delete iManager;
    iManager = nullptr;
}
