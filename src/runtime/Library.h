#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Bitmap.h"
#include "runtime/Node.h"
#include "runtime/Svg.h"
#include "runtime/Value.h"

namespace rt {

// A library symbol as a class: each instance() is a new node tree. Descriptors hold the
// class (an object value); its qualified name is "library.symbol".
class SymbolClass : public Object {
public:
    SymbolClass(std::string library, std::string symbol, std::shared_ptr<const SvgDocument> doc)
        : library_(std::move(library)), symbol_(std::move(symbol)), doc_(std::move(doc)), resolved_(true) {}
    // A class whose library is read on its first instance (for classes named before the
    // asset root is known); a missing library or symbol then gives empty instances and
    // one trace line.
    SymbolClass(std::string library, std::string symbol) : library_(std::move(library)), symbol_(std::move(symbol)) {}
    const std::string& library() const { return library_; }
    const std::string& symbol() const { return symbol_; }
    std::string qualified_name() const { return library_ + "." + symbol_; }
    // A new instance: a Container named after the symbol.
    std::shared_ptr<Container> instance() const;

private:
    std::string library_, symbol_;
    mutable std::shared_ptr<const SvgDocument> doc_;
    mutable bool resolved_ = false;
};

// The package's art: SVG libraries and PNG pictures under the asset root. A library is an
// SVG file named by its path under the root without ".svg" ("library" for library.svg,
// "levels/level1" for levels/level1.svg); its symbols are the root's children with an id.
// Files are read on first use and kept.
class Library {
public:
    static Library& get();

    // The asset root: set_root, else $QUORVANE2_ASSETS, else the package's "assets" folder,
    // else the first "assets" folder found beside the program or up to three folders above it.
    const std::string& root();
    void set_root(const std::string& dir);
    // Forgets every loaded file (tests).
    void reset();

    // The symbol's class, or null with a trace line when the library or symbol is missing.
    std::shared_ptr<SymbolClass> symbol_class(const std::string& library, const std::string& symbol);
    // The class as a descriptor value (absent when missing).
    Value symbol(const std::string& library, const std::string& symbol);
    // A new instance, or null.
    std::shared_ptr<Container> create(const std::string& library, const std::string& symbol);
    // The whole library file as one tree, or null.
    std::shared_ptr<Container> create_document(const std::string& library);
    std::shared_ptr<const SvgDocument> document(const std::string& library);

    // A PNG picture by path under the root (shared: the same bitmap for every caller), or
    // null with a trace line.
    BitmapDataPtr picture(const std::string& path);

    // Every SVG and PNG file under the root, as paths relative to it, sorted.
    std::vector<std::string> files();

private:
    Library() = default;
    bool safe(const std::string& rel) const;
    std::string root_;
    std::map<std::string, std::shared_ptr<const SvgDocument>> docs_;
    std::map<std::string, BitmapDataPtr> pictures_;
};

}  // namespace rt
