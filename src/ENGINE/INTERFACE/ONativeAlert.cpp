#include "ENGINE/INTERFACE/ONativeAlert.h"

ONativeAlert& ONativeAlert::backend() {
    if (!sBackend) sBackend = std::make_shared<ONativeAlert>();
    return *sBackend;
}
