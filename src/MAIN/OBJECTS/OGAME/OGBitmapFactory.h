#pragma once
#include <memory>

#include "ENGINE/INTERFACE/OIObject.h"
#include "runtime/Node.h"

// The pictures the screens stand on: the title book (three copies: the first with its
// border, title, second title line and site line as live vector parts at alpha 0 above a
// raster without them, two full ones), the play book (two objects over one raster), the
// book's back picture, three magnifiers and three subtitles. CreateBook builds them all
// anew at the current OGlobal::Scale; they are placed in stage pixels relative to the
// window layer, whose origin is the top left corner of the 800 x 600 design area.
class OGBitmapFactory {
public:
    OGBitmapFactory() = delete;

    static void CreateBook();

    // The objects of the last CreateBook; null before the first.
    static const std::shared_ptr<OIObject>& Book() { return sBook; }
    static const std::shared_ptr<OIObject>& Book2() { return sBook2; }
    static const std::shared_ptr<OIObject>& Book3() { return sBook3; }
    static const std::shared_ptr<OIObject>& PlayBook() { return sPlayBook; }
    static const std::shared_ptr<OIObject>& PlayBook2() { return sPlayBook2; }
    static const std::shared_ptr<OIObject>& NamePlus() { return sNamePlus; }
    static const std::shared_ptr<OIObject>& NamePlus2() { return sNamePlus2; }
    static const std::shared_ptr<OIObject>& NamePlus3() { return sNamePlus3; }
    static const rt::NodePtr& Back() { return sBack; }
    static const rt::NodePtr& LoopOnBook() { return sLoopOnBook; }
    static const rt::NodePtr& LoopOnBook2() { return sLoopOnBook2; }
    static const rt::NodePtr& LoopOnBook3() { return sLoopOnBook3; }
    // The live parts of Book, which the intro fades in.
    static const rt::NodePtr& MainBorder() { return sMainBorder; }
    static const rt::NodePtr& Name() { return sName; }
    static const rt::NodePtr& Name2() { return sName2; }
    static const rt::NodePtr& Site() { return sSite; }

    // Back to the state of a new process (tests).
    static void Reset();

private:
    struct Parts {
        rt::NodePtr border, name, name2, site;
    };
    static std::shared_ptr<OIObject> MakeBook(const char* aName, double aPartsAlpha, Parts* aParts);
    static std::shared_ptr<OIObject> MakeNamePlus(double aAlpha);

    static inline std::shared_ptr<OIObject> sBook, sBook2, sBook3, sPlayBook, sPlayBook2;
    static inline std::shared_ptr<OIObject> sNamePlus, sNamePlus2, sNamePlus3;
    static inline rt::NodePtr sBack, sLoopOnBook, sLoopOnBook2, sLoopOnBook3;
    static inline rt::NodePtr sMainBorder, sName, sName2, sSite;
};
