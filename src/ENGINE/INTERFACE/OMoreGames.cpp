/*
 * Shows a window that promotes other games: background, panel with name, icon, promo picture and
 * Play button, and a strip of icons dragged page by page. build() lays it out and starts the
 * loads; each strip icon that finishes or fails passes through onIconDone() to startMagic(), which
 * shows the panel and, after the last icon, lifts the strip out of it. From then on the strip's x
 * counts stage pixels instead of panel units, which iMoved records. Loaders, strip and page row
 * live in Shared and outlast the window, so Free() must strip and detach them.
 */
#include "ENGINE/INTERFACE/OMoreGames.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ENGINE/AD/OAdController.h"
#include "ENGINE/CORE/OStatisticSystem.h"
#include "ENGINE/CORE/OSupportSystem.h"
#include "ENGINE/DISPLAY/OSprite.h"
#include "ENGINE/UTILS/SStrings.h"
#include "runtime/Library.h"
#include "runtime/Runtime.h"
#include "runtime/Text.h"
#include "runtime/Trace.h"

using ENGINE::AD::OAdController;

namespace {

constexpr double kItemStep = OMoreGames::iIconSize + OMoreGames::iIconIndent;                    // 133
constexpr double kMaskWidth = 4 * OMoreGames::iIconSize + 3 * OMoreGames::iIconIndent + 2 * 10;  // 532
constexpr double kMaskHeight = 4 * OMoreGames::iIconSize + 2 * 10;                               // 472
// Equals four item steps, 4 * 133, so one page turn puts the fifth icon exactly where the first
// one was.
constexpr double kPageStep = 532;
constexpr double kDotStep = 45;

// The first node of that name in the subtree (depth first), or null.
rt::NodePtr Find(const rt::Container& aIn, const std::string& aName) {
    // A child is tested before its own subtree, and aIn itself is not tested.
    for (const auto& c : aIn.children()) {
        if (c->name == aName) return c;
        if (auto* sub = dynamic_cast<rt::Container*>(c.get()))
            if (auto hit = Find(*sub, aName)) return hit;
    }
    return nullptr;
}

std::shared_ptr<rt::Container> FindContainer(const rt::Container& aIn, const std::string& aName) {
    // Gives null also when the first node of that name is not a container; the search does not go
    // on to a later one.
    return std::dynamic_pointer_cast<rt::Container>(Find(aIn, aName));
}

// Writes a text into a field of the art, keeping the field's anchor (its left edge, centre
// or right edge, by its alignment) where the art put it.
void SetText(rt::TextField& aField, const std::string& aText) {
    // The old width must be read before the text changes. A centred field at x = 100 and 80 wide
    // has its anchor at 140; if the new text makes it 120 wide, x becomes 80.
    double w = aField.box_width();
    double anchor = aField.format.align == rt::TextAlign::Center  ? aField.x + w / 2
                    : aField.format.align == rt::TextAlign::Right ? aField.x + w
                                                                  : aField.x;
    aField.set_text(aText);
    double nw = aField.box_width();
    aField.x = aField.format.align == rt::TextAlign::Center  ? anchor - nw / 2
               : aField.format.align == rt::TextAlign::Right ? anchor - nw
                                                             : anchor;
}

// Sizes a loaded picture to w x h units of its loader, smoothed. With the scale that the
// loader will be shown at (device pixels per unit), the picture is redrawn once at that
// size, so that frames copy it instead of scaling it.
void SizePicture(rt::PictureLoader& aLoader, double aW, double aH, double aShownScale = 0) {
    auto pic = aLoader.content();
    if (!pic || !pic->bitmap_data || pic->bitmap_data->width() <= 0 || pic->bitmap_data->height() <= 0) return;
    // For 113 units shown at scale 1.5 this gives 169.5, so the bitmap is made 170 pixels wide and
    // scaled by 113 / 170 to still measure 113 units.
    double pw = aW * aShownScale, ph = aH * aShownScale;
    if (aShownScale > 0 && pw >= 1 && ph >= 1 && pw <= rt::BitmapData::kMaxSide && ph <= rt::BitmapData::kMaxSide) {
        int w = static_cast<int>(std::lround(pw)), h = static_cast<int>(std::lround(ph));
        auto sized = std::make_shared<rt::BitmapData>(w, h);
        sized->draw(*pic->bitmap_data,
                    rt::Matrix::scale(double(w) / pic->bitmap_data->width(), double(h) / pic->bitmap_data->height()),
                    nullptr, nullptr, true);
        pic->bitmap_data = sized;
        pic->smoothing = false;
        pic->scale_x = aW / w;
        pic->scale_y = aH / h;
        return;
    }
    // Reached without a shown scale, or when the target size is below one pixel or above the
    // bitmap limit: the source pixels stay and are scaled at drawing time.
    pic->smoothing = true;
    pic->scale_x = aW / pic->bitmap_data->width();
    pic->scale_y = aH / pic->bitmap_data->height();
}

// Draws the children of a container, except those named in aKeep, into one bitmap at
// (aSX, aSY) device pixels per unit (the container's scale once it is shown), and shows
// that bitmap in their place, below the kept children. Gives the drawn children (no
// longer on display).
std::shared_ptr<rt::Container> Flatten(rt::Container& aIn, const std::vector<std::string>& aKeep, double aSX,
                                       double aSY) {
    auto art = std::make_shared<rt::Container>();
    // The children are collected first because moving them changes the list being walked.
    std::vector<rt::NodePtr> moving;
    for (const auto& c : aIn.children())
        if (std::find(aKeep.begin(), aKeep.end(), c->name) == aKeep.end()) moving.push_back(c);
    for (auto& c : moving) {
        aIn.remove_child(c);
        art->add_child(c);
    }
    rt::Rect b = art->bounds(art.get());
    // The box is rounded outwards with spare pixels around it, so soft edges are not cut. x0 and
    // y0 are device pixels, not units.
    double x0 = std::floor(b.x * aSX) - 1, y0 = std::floor(b.y * aSY) - 1;
    double w = std::ceil(b.right() * aSX) - x0 + 2, h = std::ceil(b.bottom() * aSY) - y0 + 2;
    if (b.empty() || w > rt::BitmapData::kMaxSide || h > rt::BitmapData::kMaxSide) {  // the art stays as it is
        // Puts the children back in their order at the bottom, so the kept ones lie above them
        // just as they would above the bitmap.
        for (size_t i = 0; i < moving.size(); ++i) aIn.add_child_at(moving[i], i);
        return art;
    }
    auto data = std::make_shared<rt::BitmapData>(static_cast<int>(w), static_cast<int>(h));
    // The art is scaled first and then shifted, since the shift is in device pixels.
    data->draw(*art, rt::Matrix::translate(-x0, -y0) * rt::Matrix::scale(aSX, aSY));
    auto flat = std::make_shared<rt::Bitmap>(data);
    flat->name = "cache";
    // Dividing by the scale cancels the container's own scale, so one bitmap pixel lands on one
    // device pixel.
    flat->x = x0 / aSX;
    flat->y = y0 / aSY;
    flat->scale_x = 1 / aSX;
    flat->scale_y = 1 / aSY;
    aIn.add_child_at(flat, 0);
    return art;
}

std::shared_ptr<rt::Shape> MaskRect() {
    auto s = std::make_shared<rt::Shape>();
    s->graphics.begin_fill(0x000000);
    // Starts 10 units before the first icon. The visible range is -10 to 522: the fourth icon ends
    // at 512 and the fifth starts at 532, out of sight.
    s->graphics.draw_rect(-10, -10, kMaskWidth, kMaskHeight);
    s->graphics.end_fill();
    return s;
}

}  // namespace

// Objects that successive windows reuse. Each can still hang in an earlier parent, so build()
// takes it out of there before placing it.
OMoreGames::Shared& OMoreGames::shared() {
    // Made once, kept for the life of the process.
    static Shared* s = [] {
        auto* made = new Shared();
        made->iImageContainer = std::make_shared<rt::Container>();
        made->iMask = MaskRect();
        made->spPages = std::make_shared<rt::Container>();
        made->iconLoader = std::make_shared<rt::PictureLoader>();
        made->screenLoader = std::make_shared<rt::PictureLoader>();
        return made;
    }();
    return *s;
}

// The layout table given to the base is empty because build() creates the content by hand.
OMoreGames::OMoreGames(std::string aGameName) : OWindow(rt::Value::list()), gameName(std::move(aGameName)) {}

void OMoreGames::Init() {
    OWindow::Init();
    // The listener sits on the stage, not on this window, so it lives until Free() removes it by
    // its id.
    iKeyId = rt::Runtime::get().stage().add_listener(rt::EventType::KeyDown, [](rt::Event& e) {
        if (e.key_code == kBackKey) OSupportSystem::hideMoreGames();  // the shell still sees the key
    });
    build();
}

// Works from back to front and leaves the panel hidden and still unscaled; startMagic() gives it
// its scale and shows it. Code in between that works inside the panel therefore uses panel units.
void OMoreGames::build() {
    Shared& sh = shared();
    rt::Stage& stage = rt::Runtime::get().stage();
    double W = stage.stage_width(), H = stage.stage_height();
    // A stage without a size would lead to divisions by zero below.
    if (W <= 0 || H <= 0) W = 800, H = 600;

    // 1. orientation and scale: the frame fits inside the stage
    bool landscape = W > H;
    aspectRatio = landscape ? ASPECT_RATIO_LANDSCAPE : ASPECT_RATIO_PORTRAIT;
    windowLocalWidth = landscape ? 800 : 600;
    windowLocalHeight = landscape ? 600 : 800;
    // Picks the smaller of the two ratios. A 720 x 1280 stage is portrait: 0.5625 is below 0.75,
    // so s = 720 / 600 = 1.2, the frame is 960 high and is later centred with y = 160.
    double s = W / H <= windowLocalWidth / windowLocalHeight ? W / windowLocalWidth : H / windowLocalHeight;
    windowScale = s;
    iLibrary = landscape ? "moregames/landscape" : "moregames/portrait";
    iSuffix = landscape ? "" : "P";
    rt::Library& lib = rt::Library::get();

    // 2. background
    spBg = lib.create(iLibrary, "bg" + iSuffix);
    if (!spBg) spBg = std::make_shared<rt::Container>();
    if (auto fon = Find(*spBg, "fon")) {
        spBg->scale_x = spBg->scale_y = s;
        rt::Rect b = fon->bounds_in_parent();
        if (b.width > 0 && b.height > 0) {
            // The parent already scales by s, so the target is the stage size in units: at 1600 x
            // 900, s is 1.5 and the picture must cover about 1066.7 x 600. Only this picture is
            // distorted; the border pieces are fitted separately.
            fon->scale_x *= (W / s) / b.width;
            fon->scale_y *= (H / s) / b.height;
            // Scaling works around the node's origin, so the left and top edges are brought back
            // to 0 afterwards.
            fon->x -= fon->bounds_in_parent().x;
            fon->y -= fon->bounds_in_parent().y;
        }
        if (auto border = FindContainer(*spBg, "border")) fitBorder(*border, W / s, H / s);
    } else {
        rt::Rect b = spBg->bounds(spBg.get());
        if (b.width > 0 && b.height > 0) {
            spBg->scale_x = W / b.width;
            spBg->scale_y = H / b.height;
        }
    }
    // Must follow the stretching and border fitting, because the bitmap is a snapshot and later
    // changes to the art would not show.
    iBgArt = Flatten(*spBg, {}, spBg->scale_x, spBg->scale_y);  // one bitmap of the stage's size
    add_child(spBg);

    // 3. the panel
    spWindow = lib.create(iLibrary, "window" + iSuffix);
    if (!spWindow) spWindow = std::make_shared<rt::Container>();
    spWindow->x = (W - windowLocalWidth * s) / 2;
    spWindow->y = (H - windowLocalHeight * s) / 2;
    spWindow->set_visible(false);
    if (auto name = std::dynamic_pointer_cast<rt::TextField>(Find(*spWindow, "tfGameName"))) {
        SetText(*name, gameName);
        // A long name gives way to the Play button beside it.
        double room = 214;
        // Shrinks in steps of 1 and stops at size 14 even if the name is still too wide. SetText
        // runs again each time because the width, and with it the anchored x, changes.
        while (name->text_width() > room && name->format.size > 14) {
            name->format.size -= 1;
            SetText(*name, gameName);
        }
    }
    iPages = FindContainer(*spWindow, "spPages");
    if (sh.spPages->parent()) sh.spPages->parent()->remove_child(sh.spPages);
    OSprite::EmptyContainer(*sh.spPages);
    if (iPages) iPages->add_child(sh.spPages);

    // The callbacks below are stored in shared loaders and nodes that can outlive the window; a
    // strong pointer would keep the window alive through them.
    std::weak_ptr<OMoreGames> weak = std::static_pointer_cast<OMoreGames>(ptr());

    // 4. this game's own icon
    if (auto holder = FindContainer(*spWindow, "spGameIcon")) {
        auto& loader = *sh.iconLoader;
        loader.unload();
        if (loader.parent()) loader.parent()->remove_child(sh.iconLoader);
        holder->add_child(sh.iconLoader);
        // Callbacks are set before load(), so a load that finishes at once is not missed. The
        // window scale is passed because the panel will show the icon at that scale.
        loader.on_complete = [weak] {
            if (auto self = weak.lock()) SizePicture(*shared().iconLoader, iIconSize, iIconSize, self->windowScale);
        };
        loader.on_error = [](const std::string&) {
            rt::trace("[OWMoreGames] ERROR: Ошибка загрузки иконки: " + shared().iconLoader->location());
        };
        loader.load("icons/256.png");
    }

    // 5. the promo picture
    screenGame = OAdController::instanse ? OAdController::instanse->getGameDataRandom() : rt::Value();
    sh.screenLoader->unload();
    if (sh.screenLoader->parent()) sh.screenLoader->parent()->remove_child(sh.screenLoader);
    if (screenGame.is_record()) {
        if (auto holder = FindContainer(*spWindow, "spGameScreen")) {
            auto& loader = *sh.screenLoader;
            holder->add_child(sh.screenLoader);
            loader.button_mode = true;
            loader.on_complete = [weak] {
                if (auto self = weak.lock())
                    SizePicture(*shared().screenLoader, iScreenWidth, iScreenHeight, self->windowScale);
            };
            loader.on_error = [](const std::string&) {
                rt::trace("[OWMoreGames] ERROR: Ошибка загрузки изображения: " + shared().screenLoader->location());
            };
            // NaN stands for "no press yet": comparisons with it are false, so a release without a
            // press on the picture never opens the link.
            sh.iPoint = {std::numeric_limits<double>::quiet_NaN(), 0};
            iScreenDownId = loader.add_listener(rt::EventType::MouseDown, [](rt::Event& e) {
                shared().iPoint = {e.stage_x, e.stage_y};
            });
            iScreenUpId = loader.add_listener(rt::EventType::MouseUp, [weak](rt::Event& e) {
                auto self = weak.lock();
                if (!self) return;
                rt::Point& p = shared().iPoint;
                bool near = std::abs(e.stage_x - p.x) < iSensitivity && std::abs(e.stage_y - p.y) < iSensitivity;
                p = {std::numeric_limits<double>::quiet_NaN(), 0};
                if (!near) return;
                // The promo picture reports position 0, while strip icons report their index plus
                // 1.
                OStatisticSystem::clickBannerInMoregames(self->screenGame["gameId"].as_text(), 0);
                OAdController::OpenLink(self->screenGame["url"].as_text());
            });
            loader.load(screenGame["screen"].as_text());
        }
    }

    // 6. the Play button
    iPlay = FindContainer(*spWindow, "btnPlay");
    if (iPlay) {
        iPlay->button_mode = true;
        auto up = Find(*iPlay, "up"), down = Find(*iPlay, "down");
        if (up) up->set_visible(true);
        if (down) down->set_visible(false);
        if (auto tf = std::dynamic_pointer_cast<rt::TextField>(Find(*iPlay, "tfPlay"))) {
            // The label is centred on the "up" face when there is one, otherwise on the whole
            // button.
            rt::Rect face = up ? up->bounds(iPlay.get()) : iPlay->bounds(iPlay.get());
            double fieldWidth = face.width - 24;
            tf->set_text(SStrings::getString("strPlay"));
            tf->auto_size = true;
            double size = 30;
            // Tries sizes 30 down to 15 and takes the first that fits with 5 units to spare; if
            // none does, the loop ends at 14, which is why the size is assigned again after it.
            for (; size > 14; size -= 1) {
                tf->format.size = size;
                if (tf->text_width() + 5 <= fieldWidth) break;
            }
            tf->format.size = size;
            tf->format.align = rt::TextAlign::Center;
            // The height is measured at the final size and before auto-sizing is turned off, then
            // used to centre the fixed field.
            double textHeight = tf->text_height();
            tf->auto_size = false;
            tf->field_width = fieldWidth;
            tf->field_height = textHeight + 5;
            tf->x = face.x + (face.width - fieldWidth) / 2;
            tf->y = face.y + (face.height - tf->field_height) / 2;
        }
        iPlayDownId = iPlay->add_listener(rt::EventType::MouseDown, [weak](rt::Event&) {
            auto self = weak.lock();
            if (!self || !self->iPlay) return;
            if (auto up = Find(*self->iPlay, "up")) up->set_visible(false);
            if (auto down = Find(*self->iPlay, "down")) down->set_visible(true);
        });
        iPlayClickId = iPlay->add_listener(rt::EventType::Click, [](rt::Event&) { OSupportSystem::hideMoreGames(); });
    }
    // The panel's art under its pictures, texts and buttons is one bitmap.
    iPanelArt = Flatten(*spWindow, {"spGameIcon", "spGameScreen", "spGameList", "spPages", "btnPlay"}, s, s);
    add_child(spWindow);

    // 7. the close button, at the stage's top right corner
    iCancel = lib.create(iLibrary, "btnClose" + iSuffix);
    if (iCancel) {
        iCancel->scale_x = iCancel->scale_y = s;
        Flatten(*iCancel, {}, s, s);
        rt::Rect b = iCancel->bounds_in_parent();
        // b.x - x is the distance from the origin to the art's left edge. With -20, a width of 40
        // and a stage 800 wide, x becomes 780 and the button spans 760 to 800.
        iCancel->x = W - (b.x - iCancel->x) - b.width;
        iCancel->y = -(b.y - iCancel->y);
        iCancel->button_mode = true;
        iCancelClickId =
            iCancel->add_listener(rt::EventType::Click, [](rt::Event&) { OSupportSystem::hideMoreGames(); });
        add_child(iCancel);
    }

    // 8. the strip and its mask
    auto& strip = sh.iImageContainer;
    if (strip->parent()) strip->parent()->remove_child(strip);
    OSprite::EmptyContainer(*strip);
    // The previous window may have left the strip on another page or scaled, so its placement
    // starts over.
    strip->x = strip->y = 0;
    strip->scale_x = strip->scale_y = 1;
    sh.iMask->scale_x = sh.iMask->scale_y = 1;
    sh.iMask->x = sh.iMask->y = 0;
    // The mask is a rectangle: the strip's parent clips to it, which costs a frame nothing.
    strip->mask = nullptr;
    iGameList = FindContainer(*spWindow, "spGameList");
    if (!iGameList) {
        iGameList = std::make_shared<rt::Container>();
        spWindow->add_child(iGameList);
    }
    iGameList->add_child(strip);
    iGameList->clip_rect = sh.iMask->bounds_in_parent();
    iStripDownId = strip->add_listener(rt::EventType::MouseDown, [weak](rt::Event& e) {
        if (auto self = weak.lock()) self->mouseDownHandler(e);
    });

    // 9. the games of the strip
    games.clear();
    rt::Value list = OAdController::instanse ? OAdController::instanse->getGameListRandom() : rt::Value();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]["icon"].is_text() && !list[i]["icon"].as_text().empty()) games.push_back(list[i]);
    // The promoted game is dropped from the strip only when more than one page of games is there,
    // so the removal cannot leave the first page short.
    if (screenGame.is_record() && games.size() > static_cast<size_t>(iPageLength)) {
        for (auto it = games.begin(); it != games.end(); ++it)
            if ((*it)["id"] == screenGame["id"]) {
                games.erase(it);
                break;
            }
    }
    // Rounds up: with a page length of 4, 9 games make 3 pages. No games make 0 pages.
    numberOfPages = static_cast<int>((games.size() + iPageLength - 1) / iPageLength);
    iconsLoaded = 0;
    iIconsFailed = 0;
    iFlattened = false;
    iMoved = false;
    iIconLoaders.clear();
    for (size_t i = 0; i < games.size(); ++i) {
        auto item = lib.create(iLibrary, "iconItem" + iSuffix);
        if (!item) item = std::make_shared<rt::Container>();
        item->x = kItemStep * static_cast<double>(i);
        auto loader = std::make_shared<rt::PictureLoader>();
        loader->limits.max_bytes = OAdController::kMaxImageBytes;
        loader->limits.max_side = OAdController::kMaxImageSide;
        if (auto holder = FindContainer(*item, "spIcon"))
            holder->add_child(loader);
        else
            item->add_child(loader);
        if (auto caption = std::dynamic_pointer_cast<rt::TextField>(Find(*item, "tfGameName")))
            SetText(*caption, games[i]["small_caption"].as_text());
        // A raw pointer, because the callback is stored in the loader itself and a shared one
        // would keep the loader alive in a cycle.
        rt::PictureLoader* raw = loader.get();
        loader->on_complete = [weak, raw] {
            if (auto self = weak.lock()) {
                // No shown scale is given: startMagic() redraws the whole strip at the window
                // scale anyway, so resizing each icon first would resample it twice.
                SizePicture(*raw, iIconSize, iIconSize);
                self->onIconDone(true);
            }
        };
        loader->on_error = [weak, raw](const std::string&) {
            rt::trace("[OWMoreGames] ERROR: Ошибка загрузки иконки: " + raw->location());
            if (auto self = weak.lock()) self->onIconDone(false);
        };
        strip->add_child(item);
        iIconLoaders.push_back(loader);
        loader->load(games[i]["icon"].as_text());
    }
    // Taken in unscaled units while the items are still there; mouseUpHandler() later compares
    // taps with it.
    iStripHeight = games.empty() ? iIconSize : strip->bounds(strip.get()).bottom();
    // The strip takes the pointer where it shows: inside the mask, over its items' height.
    iHitArea = std::make_shared<rt::Shape>();
    iHitArea->graphics.begin_fill(0x000000);
    iHitArea->graphics.draw_rect(-filterX, -filterY, kMaskWidth, std::min(kMaskHeight, iStripHeight + 2 * filterY));
    iHitArea->graphics.end_fill();
    iHitArea->set_visible(false);
    strip->hit_area = iHitArea;
    // The area belongs to the list and not to the strip, so it stays in place while the strip
    // slides under it.
    iGameList->add_child(iHitArea);
    // Without games no icon callback will ever come, so the panel has to be shown from here.
    if (games.empty()) startMagic();

    // 10.
    showPage(0, false);
}

// Fits the frame pieces to aW x aH units. Corners are placed first because the edges are stretched
// up to them; the top left corner is not moved and serves as the fixed point.
void OMoreGames::fitBorder(rt::Container& aBorder, double aW, double aH) {
    auto piece = [&](const char* n) { return Find(aBorder, n); };
    auto tl = piece("top_left"), tc = piece("top_center"), tr = piece("top_right");
    auto lc = piece("left_center"), rc = piece("right_center");
    auto bl = piece("bottom_left"), bc = piece("bottom_center"), br = piece("bottom_right");
    auto box = [](const rt::NodePtr& n) { return n->bounds_in_parent(); };
    // Moves a piece so that its right (bottom) side lies on the edge.
    auto toRight = [&](const rt::NodePtr& n) {
        if (n) n->x += aW - box(n).right();
    };
    auto toBottom = [&](const rt::NodePtr& n) {
        if (n) n->y += aH - box(n).bottom();
    };
    auto stretchWidth = [&](const rt::NodePtr& n, double right) {
        rt::Rect b = box(n);
        if (b.width > 0 && right > b.x) {
            n->scale_x *= (right - b.x) / b.width;
            // Restores the left edge, which scaling around the origin may have moved.
            n->x += b.x - box(n).x;
        }
    };
    auto stretchHeight = [&](const rt::NodePtr& n, double bottom) {
        rt::Rect b = box(n);
        if (b.height > 0 && bottom > b.y) {
            n->scale_y *= (bottom - b.y) / b.height;
            n->y += b.y - box(n).y;
        }
    };
    toRight(tr);
    toRight(br);
    toBottom(bl);
    toBottom(br);
    // The extra 2 units push the edge under its corner so no gap shows. An edge from 100, 300
    // wide, with the corner at 698, is stretched to 700, a factor of 2.
    if (tc && tr) stretchWidth(tc, box(tr).x + 2);
    if (bc && br) stretchWidth(bc, box(br).x + 2);
    if (lc && bl) stretchHeight(lc, box(bl).y + 2);
    if (rc && br) stretchHeight(rc, box(br).y + 2);
    toRight(rc);
    toBottom(bc);
    if (rc && tr) rc->y += box(tr).bottom() - 1 - box(rc).y;
    if (lc && tl) lc->y += box(tl).bottom() - 1 - box(lc).y;
}

void OMoreGames::onIconDone(bool aLoaded) {
    if (aLoaded)
        ++iconsLoaded;
    else
        ++iIconsFailed;
    startMagic();
}

// Runs after each finished icon. The panel is shown from the first call on, while the block that
// moves the strip runs once, when loaded and failed icons together reach the number of games.
void OMoreGames::startMagic() {
    Shared& sh = shared();
    double s = windowScale;
    auto& strip = sh.iImageContainer;
    // A failed icon leaves its slot empty but counts as done, so the strip still settles.
    if (!iMoved && iconsLoaded + iIconsFailed >= games.size() && iGameList && spWindow) {
        if (!games.empty()) {
            rt::Rect b = strip->bounds(strip.get());
            // Width in stage pixels: the strip, a filter margin on both sides, and 399 more pixels
            // left empty at the right end.
            int bw = static_cast<int>(std::ceil(b.right() * s)) + 2 * static_cast<int>(filterX) + 3 * 133;
            int bh = static_cast<int>(std::ceil(b.bottom() * s)) + 2 * static_cast<int>(filterY);
            if (bw <= rt::BitmapData::kMaxSide && bh <= rt::BitmapData::kMaxSide) {
                iBmData = std::make_shared<rt::BitmapData>(bw, bh);
                // The contents are shifted right and down by the margin, and the bitmap is placed
                // at minus the margin, so the icons stay where they were.
                iBmData->draw(*strip, rt::Matrix::translate(filterX, filterY) * rt::Matrix::scale(s, s));
                for (auto& l : iIconLoaders) l->on_complete = nullptr, l->on_error = nullptr;
                iIconLoaders.clear();
                OSprite::EmptyContainer(*strip);
                auto flat = std::make_shared<rt::Bitmap>(iBmData, true);
                flat->x = -filterX;
                flat->y = -filterY;
                strip->add_child(flat);
                // Tells mouseUpHandler() that the strip's own coordinates are now stage pixels.
                iFlattened = true;
            } else {
                strip->scale_x = strip->scale_y = s;  // too long for one bitmap: the items stay
            }
        }
        // The strip leaves the panel for the top of the window, in stage pixels.
        if (tween) tween->stop();
        double px = iGameList->x * s + spWindow->x, py = iGameList->y * s + spWindow->y;
        // Converts the current page position with the same truncation as showPage(): at scale 1.2,
        // -532 becomes -638.
        strip->x = std::trunc(strip->x * s);
        spWindow->remove_child(iGameList);
        add_child(iGameList);
        iGameList->x = px;
        iGameList->y = py;
        // Outside the panel nothing scales the mask and hit area any more, so they take the scale
        // themselves, and the clip is read again from the scaled mask.
        sh.iMask->scale_x = sh.iMask->scale_y = s;
        iHitArea->scale_x = iHitArea->scale_y = s;
        iGameList->clip_rect = sh.iMask->bounds_in_parent();
        iMoved = true;
    }
    if (spWindow) {
        spWindow->scale_x = spWindow->scale_y = s;
        spWindow->set_visible(true);
    }
}

// Expects a page that exists; mouseUpHandler() clamps before calling. With zero pages, page 0 just
// puts the strip at its start.
void OMoreGames::showPage(int aNo, bool aWithAnimation) {
    Shared& sh = shared();
    iCurrentPage = static_cast<unsigned>(std::max(0, aNo));
    auto& strip = sh.iImageContainer;
    double target = std::trunc(-kPageStep * aNo);
    // After the strip has left the panel its x is in stage pixels, so the target is scaled too.
    if (iMoved) target = std::trunc(target * windowScale);
    // Two slides at once would both write the strip's x.
    if (tween) tween->stop();
    if (aWithAnimation) {
        tween = rt::Tween::of(strip, &rt::Node::x, strip->x, target, kSlideMs, rt::Tween::ease_out_quad);
        tween->start();
    } else {
        strip->x = target;
    }
    auto& row = sh.spPages;
    OSprite::EmptyContainer(*row);
    rt::Library& lib = rt::Library::get();
    for (int i = 0; i < numberOfPages; ++i) {
        auto dot = lib.create(iLibrary, i == static_cast<int>(iCurrentPage) ? "pageDotActive" : "pageDot");
        if (!dot) continue;
        dot->x = kDotStep * i;
        row->add_child(dot);
    }
    row->x = 0;
    rt::Rect b = row->bounds(row.get());
    // Centres the dots on the row's origin: three dots at 0, 45 and 90, each 20 wide, span 110, so
    // x is -55.
    row->x = -(b.x + b.width / 2);
    row->set_visible(numberOfPages > 1);
}

rt::Point OMoreGames::toList(const rt::Event& e) const {
    // List coordinates do not depend on the strip's x, so moving the strip during a drag does not
    // alter the pointer position computed from it.
    return iGameList ? iGameList->global_to_local({e.stage_x, e.stage_y}) : rt::Point{e.stage_x, e.stage_y};
}

void OMoreGames::mouseDownHandler(rt::Event& e) {
    auto& strip = shared().iImageContainer;
    if (tween) tween->stop();
    rt::Point p = toList(e);
    // Keeping the grip distance stops the strip from jumping to the pointer on the first move.
    iPressOffset = p.x - strip->x;
    lastX = strip->x;
    iPressStageX = e.stage_x;
    // Clears listeners left from a drag whose release never arrived; otherwise they would pile up
    // on the stage.
    endDrag();
    std::weak_ptr<OMoreGames> weak = std::static_pointer_cast<OMoreGames>(ptr());
    rt::Stage& stage = rt::Runtime::get().stage();
    // Listening on the stage lets the drag go on, and end, outside the strip.
    iMoveId = stage.add_listener(rt::EventType::MouseMove, [weak](rt::Event& ev) {
        if (auto self = weak.lock()) self->mouseMoveHandler(ev);
    });
    iUpId = stage.add_listener(rt::EventType::MouseUp, [weak](rt::Event& ev) {
        if (auto self = weak.lock()) self->mouseUpHandler(ev);
    });
}

void OMoreGames::mouseMoveHandler(rt::Event& e) {
    auto& strip = shared().iImageContainer;
    rt::Rect mask = shared().iMask->bounds_in_parent();
    // The strip's start can be pulled right no further than the middle of the mask. There is no
    // limit to the left; the release brings the strip back to a page.
    strip->x = std::min(toList(e).x - iPressOffset, mask.x + mask.width / 2);
}

void OMoreGames::mouseUpHandler(rt::Event& e) {
    endDrag();
    auto& strip = shared().iImageContainer;
    double unit = iMoved ? 1 : windowScale;  // stage pixels per unit of the strip's x
    // Positive when the strip was dragged left, which means the next page. The distance is
    // converted to stage pixels so that the threshold feels the same before and after the strip
    // has moved out.
    int d = static_cast<int>(std::lround((lastX - strip->x) * unit));
    if (std::abs(d) > iSensitivity) {
        int page = static_cast<int>(iCurrentPage);
        if (d > 0)
            ++page;
        else if (page > 0)
            --page;
        // A drag past the last page stays on it and slides back. The inner max keeps the upper
        // bound from dropping below 0 when there are no pages.
        page = std::clamp(page, 0, std::max(0, numberOfPages - 1));
        showPage(page);
        return;
    }
    rt::Point local = strip->global_to_local({e.stage_x, e.stage_y});
    // Brings the tap back to item units. At scale 1.2 a local x of 400 becomes 333.3, and 333.3 /
    // 133 gives index 2. The gap after an icon counts as part of that icon.
    double x = iFlattened ? local.x / windowScale : local.x, y = iFlattened ? local.y / windowScale : local.y;
    int index = static_cast<int>(std::floor(x / kItemStep));
    if (index >= 0 && static_cast<size_t>(index) < games.size() && y >= 0 && y <= iStripHeight) {
        const rt::Value& game = games[static_cast<size_t>(index)];
        OStatisticSystem::clickBannerInMoregames(game["gameId"].as_text(), index + 1);
        OAdController::OpenLink(game["url"].as_text());
    }
    // Also after a tap: undoes the small shift that stayed under the drag threshold.
    showPage(static_cast<int>(iCurrentPage));
}

void OMoreGames::endDrag() {
    rt::Stage& stage = rt::Runtime::get().stage();
    // An id of 0 means no listener, so the call does nothing when no drag is under way.
    if (iMoveId) stage.remove_listener(iMoveId);
    if (iUpId) stage.remove_listener(iUpId);
    iMoveId = iUpId = 0;
}

void OMoreGames::Free() {
    Shared& sh = shared();
    if (iKeyId) rt::Runtime::get().stage().remove_listener(iKeyId);
    iKeyId = 0;
    // A load may still finish after the window is gone, and these loaders live on, so their
    // callbacks are cleared before anything else is released.
    sh.iconLoader->on_complete = nullptr;
    sh.iconLoader->on_error = nullptr;
    sh.screenLoader->on_complete = nullptr;
    sh.screenLoader->on_error = nullptr;
    if (iScreenDownId) sh.screenLoader->remove_listener(iScreenDownId);
    if (iScreenUpId) sh.screenLoader->remove_listener(iScreenUpId);
    iScreenDownId = iScreenUpId = 0;
    if (iPlay) {
        iPlay->remove_listener(iPlayDownId);
        iPlay->remove_listener(iPlayClickId);
    }
    if (iCancel) iCancel->remove_listener(iCancelClickId);
    iPlayDownId = iPlayClickId = iCancelClickId = 0;
    if (iStripDownId) sh.iImageContainer->remove_listener(iStripDownId);
    iStripDownId = 0;
    endDrag();
    for (auto& l : iIconLoaders) l->on_complete = nullptr, l->on_error = nullptr;
    iIconLoaders.clear();
    // The shared objects leave the window before it is emptied, so they stay for the next one.
    auto detach = [](const rt::NodePtr& n) {
        if (n && n->parent()) n->parent()->remove_child(n);
    };
    OSprite::EmptyContainer(*sh.iImageContainer);
    // The hit area belongs to this window, while the strip goes on to the next one.
    sh.iImageContainer->hit_area = nullptr;
    detach(sh.iImageContainer);
    sh.iconLoader->unload();
    sh.screenLoader->unload();
    detach(sh.iconLoader);
    detach(sh.screenLoader);
    OSprite::EmptyContainer(*sh.spPages);
    detach(sh.spPages);
    while (num_children() > 0) remove_child_at(0);
    spBg.reset();
    spWindow.reset();
    iBgArt.reset();
    iPanelArt.reset();
    iCancel.reset();
    iPlay.reset();
    iGameList.reset();
    iPages.reset();
    iHitArea.reset();
    iBmData.reset();
    games.clear();
    screenGame = rt::Value();
    // A slide still running would keep moving the shared strip after this window has closed.
    if (tween) tween->stop();
    tween.reset();
    OWindow::Free();
}
