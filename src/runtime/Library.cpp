/*
 * Locates the asset folder and serves SVG documents and PNG pictures from it through two caches
 * keyed by relative name. A failed load is cached as null too, so a file added later is not
 * noticed until reset or set_root clears the caches. symbol_class pairs a symbol with its document
 * after checking that the id exists; symbol and create build on it, and SymbolClass::instance
 * makes the node tree.
 */
#include "runtime/Library.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "runtime/Package.h"
#include "runtime/Reset.h"
#include "runtime/Trace.h"

namespace fs = std::filesystem;

namespace rt {

std::shared_ptr<Container> SymbolClass::instance() const {
    if (!resolved_) {
        // Set before the lookup, so that a failed one is not repeated: later calls return empty
        // containers without another trace line. A document once found stays with this class, even
        // after Library::reset.
        resolved_ = true;
        if (auto c = Library::get().symbol_class(library_, symbol_)) doc_ = c->doc_;
    }
    if (!doc_) return std::make_shared<Container>();
    NodePtr n = doc_->instantiate(symbol_);
    auto c = std::dynamic_pointer_cast<Container>(n);
    if (!c) {
        // A symbol that is a single shape or text: hold it in a container.
        c = std::make_shared<Container>();
        // n may be null; the container then stays empty but still carries the symbol's name.
        if (n) c->add_child(n);
        c->name = symbol_;
    }
    return c;
}

Library& Library::get() {
    static Library l;
    return l;
}

namespace {
const OnReset kReset([] { Library::get().set_root(""); });  // found again on next use
}

const std::string& Library::root() {
    // Empty means not searched yet. Each branch below stores its answer in root_, so the search
    // runs once until set_root("") asks for it again.
    if (!root_.empty()) return root_;
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("QUORVANE2_ASSETS"); env && *env) return root_ = env;
    std::error_code ec;
    // The package holds a copy of the assets (made by the build and the install).
    if (!package_dir().empty() && fs::is_directory(fs::path(package_dir()) / "assets", ec))
        return root_ = (fs::path(package_dir()) / "assets").string();
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path dir = exe.parent_path();
        // For a program in /a/b/c this tries /a/b/c, /a/b, /a and /, nearest first. The parent of
        // / is / itself, so there the count ends the loop, not the test for an empty path.
        for (int up = 0; up <= 3 && !dir.empty(); ++up, dir = dir.parent_path()) {
            if (fs::is_directory(dir / "assets", ec)) return root_ = (dir / "assets").string();
        }
    }
    // The last resort is relative to the working directory and is not checked for existence.
    return root_ = "assets";
}

void Library::set_root(const std::string& dir) {
    root_ = dir;
    // Cache keys are relative to the root, so entries loaded under the old one would otherwise
    // answer for the new one.
    reset();
}

void Library::reset() {
    docs_.clear();
    pictures_.clear();
}

bool Library::safe(const std::string& rel) const {
    // Names come from code and tables, never from outside, but stay inside the root anyway.
    if (rel.empty() || rel[0] == '/' || rel.find('\\') != std::string::npos) return false;
    // Compares whole path parts: "a/../b" is refused, while "a..b" passes.
    for (auto& part : fs::path(rel))
        if (part == "..") return false;
    return true;
}

std::shared_ptr<const SvgDocument> Library::document(const std::string& library) {
    auto it = docs_.find(library);
    if (it != docs_.end()) return it->second;
    std::shared_ptr<const SvgDocument> doc;
    if (safe(library))
        doc = SvgDocument::load_file(root() + "/" + library + ".svg");
    else
        trace("Library: bad library name \"" + library + "\"");
    docs_[library] = doc;  // a missing file is looked for once
    return doc;
}

std::shared_ptr<SymbolClass> Library::symbol_class(const std::string& library, const std::string& symbol) {
    auto doc = document(library);
    if (!doc) {
        trace("Library: no library \"" + library + "\"");
        return nullptr;
    }
    if (!doc->has_id(symbol)) {
        trace("Library: no symbol \"" + symbol + "\" in \"" + library + "\"");
        return nullptr;
    }
    return std::make_shared<SymbolClass>(library, symbol, doc);
}

Value Library::symbol(const std::string& library, const std::string& symbol) {
    auto c = symbol_class(library, symbol);
    return c ? Value(c) : Value();
}

std::shared_ptr<Container> Library::create(const std::string& library, const std::string& symbol) {
    auto c = symbol_class(library, symbol);
    return c ? c->instance() : nullptr;
}

std::shared_ptr<Container> Library::create_document(const std::string& library) {
    auto doc = document(library);
    return doc ? doc->instantiate() : nullptr;
}

BitmapDataPtr Library::picture(const std::string& path) {
    auto it = pictures_.find(path);
    if (it != pictures_.end()) return it->second;
    BitmapDataPtr b;
    if (safe(path))
        b = BitmapData::load_png(root() + "/" + path);
    else
        trace("Library: bad picture name \"" + path + "\"");
    pictures_[path] = b;
    return b;
}

std::vector<std::string> Library::files() {
    std::vector<std::string> out;
    std::error_code ec;
    fs::path base(root());
    // An error in opening or advancing ends the walk: a missing root gives an empty list, and an
    // unreadable folder cuts the list short at what was found so far.
    for (fs::recursive_directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
        if (ext == ".svg" || ext == ".png") out.push_back(fs::relative(it->path(), base, ec).string());
    }
    // Directory order is unspecified, so sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace rt
