#include "UI.h"

#include <memory>

#include "runtime/Library.h"

rt::Value UI::Asset(const char* aLibrary, const char* aSymbol) {
    return rt::Value(std::make_shared<rt::SymbolClass>(aLibrary, aSymbol));
}
