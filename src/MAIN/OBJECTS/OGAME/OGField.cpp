/*
 * Runs a level's picture field: it shows the picture, lays invisible target shapes over it and
 * turns touches into finds, misses, zooms and pans. The constructor only stores its arguments;
 * Init builds the layers and has to run before touches can be handled. A click merely notes a
 * state and starts a timer, and OnTick later acts on whatever state stands then, so a double tap
 * can still replace a click. Finds from touches and from OnClickToIndex meet in Find, which
 * scores, sends commands and extends the play record. Picture and shapes are separate layers that
 * must be moved and scaled together.
 */
#include "MAIN/OBJECTS/OGAME/OGField.h"

#include <algorithm>
#include <cmath>

#include "ENGINE/CORE/OGlobal.h"
#include "MAIN/OBJECTS/OCheckBox.h"
#include "MAIN/OBJECTS/OGAME/OGGame.h"
#include "MAIN/OBJECTS/Particle/CParticleContainer.h"
#include "MAIN/OBJECTS/Particle/CPrototypeFactory.h"
#include "MAIN/OBJECTS/SENDRECEIVE/Command.h"
#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"
#include "runtime/Device.h"
#include "runtime/Library.h"
#include "runtime/Package.h"
#include "runtime/PackageFile.h"
#include "runtime/Reset.h"
#include "runtime/Svg.h"
#include "runtime/Trace.h"

namespace {
const rt::OnReset kReset([] { OGField::IC = 0; });

// A new instance of a level's target clip: a symbol class, or an asset record naming an SVG
// file of the package and its symbol.
std::shared_ptr<rt::Container> NewClip(const rt::Value& aRef) {
    // The reference takes one of two forms. When neither yields a clip, an empty container is
    // returned, so Init goes on with a field that has no targets.
    if (auto symbol = aRef.as<rt::SymbolClass>()) return symbol->instance();
    const std::string& path = aRef["path"].as_text();
    auto doc = path.empty() ? nullptr : rt::SvgDocument::load_file(rt::package_path(path));
    auto clip = doc ? std::dynamic_pointer_cast<rt::Container>(doc->instantiate(aRef["symbol"].as_text())) : nullptr;
    if (!clip) rt::trace("OGField: no target clip " + aRef["asset"].as_text() + " (" + path + ")");
    return clip ? clip : std::make_shared<rt::Container>();
}

// A level's picture: a bitmap, or an asset record naming a picture of the package.
rt::BitmapDataPtr NewPicture(const rt::Value& aRef) {
    if (auto bitmap = aRef.as<rt::BitmapData>()) return bitmap;
    const std::string& path = aRef["path"].as_text();
    auto picture = path.empty() ? nullptr : rt::read_package_picture(path);
    if (!picture) rt::trace("OGField: no picture " + aRef["asset"].as_text() + " (" + path + ")");
    return picture;
}

// A copy of the picture at a side of whole pixels, when a bitmap can be that large.
rt::BitmapDataPtr CopyAt(const rt::BitmapDataPtr& aSource, double aSide) {
    // The small subtraction keeps a rounding error from adding a pixel: 500.0000001 gives 500,
    // while 500.2 gives 501. A null result is allowed, since PlacePicture then scales the
    // original.
    int side = static_cast<int>(std::ceil(aSide - 1e-6));
    if (!aSource || side <= 0 || side > rt::BitmapData::kMaxSide) return nullptr;
    return aSource->scaled(side, side);
}
}  // namespace

OGField::OGField(rt::Value aLevelData, double aSize, OGGame* aGame, bool aIsTutorial)
    : iLevelData(std::move(aLevelData)), iSize(aSize), iGame(aGame), iIsTutorial(aIsTutorial) {}

OGField::~OGField() = default;

int OGField::SizeL(int aResX, int aResY, int aDpi) {
    // Without a usable density the diagonal can't be computed, so the same row is taken as for a
    // screen beyond every limit.
    if (aDpi <= 0) return SIZES[2].size;
    // The diagonal in inches: 800 x 600 at 200 dpi gives 1000 / 200 = 5. The first row whose limit
    // reaches it wins, so the rows must stand in ascending order of limit. The casts come before
    // the products so that these can't overflow an int.
    double diagonal = std::sqrt(static_cast<double>(aResX) * aResX + static_cast<double>(aResY) * aResY) / aDpi;
    for (const SizeRow& row : SIZES)
        if (diagonal <= row.limit) return row.size;
    return SIZES[2].size;
}

void OGField::Init() {
    const double S = OGlobal::Scale;
    // 1. Sizes.
    const rt::Device& device = rt::Device::get();
    SIZE_L = iIsTutorial ? SIZE_L_TUTORIAL : SizeL(device.screen_width, device.screen_height, device.dpi);
    iLS = static_cast<double>(SIZE_L) / SIZE_S;
    // iScaleKoef turns the picture's base units into design units, and the global scale turns
    // those into stage pixels. _sizeS and _sizeL are therefore the picture's sides in pixels,
    // unzoomed and zoomed.
    iScaleKoef = iSize / SIZE_S;
    _sizeS = iScaleKoef * S * SIZE_S;
    _sizeL = iScaleKoef * S * SIZE_L;

    // 2. The picture, drawn from copies at the two sides in use.
    iSource = NewPicture(iLevelData[1]);
    iPictureS = CopyAt(iSource, _sizeS);
    iPictureL = CopyAt(iSource, _sizeL);
    // The original is dropped only when both copies exist; if either is missing, PlacePicture
    // still needs it for that zoom state.
    if (iPictureS && iPictureL) iSource.reset();
    iPicture = std::make_shared<rt::Bitmap>();
    add_child(iPicture);
    PlacePicture(0, 0);

    // 3. The flying numbers of this level.
    iPicturesList = iLevelData[2];
    // Needs iPicturesList, assigned just above, because the list's length is passed on.
    reInitParticle();

    // 4. The particle layer.
    iParticles = std::make_shared<CParticleContainer>();
    add_child(iParticles);

    // 5. The target shapes, each under its name with its number and index.
    iMasks = NewClip(iLevelData[0]);
    iMasks->scale_x = iMasks->scale_y = iScaleKoef * S;
    // The shapes serve only as touch areas over the picture, so they are made transparent rather
    // than removed from display.
    iMasks->alpha = 0;
    for (size_t i = 0; i < iPicturesList.size(); ++i) {
        const std::string& name = iPicturesList[i][1].as_text();
        rt::NodePtr shape = iMasks->child_by_name(name);
        if (!shape) {
            rt::trace("OGField: the target clip has no " + name);
            continue;
        }
        auto target = std::make_shared<Target>();
        target->name = name;
        target->iNumber = iPicturesList[i][0].as_int();
        target->iIndex = static_cast<int>(i);
        target->double_click_enabled = true;
        // The index is read before the shape leaves the clip, so that its wrapper takes over the
        // same place in the stacking order.
        int at = iMasks->child_index(shape.get());
        iMasks->remove_child(shape);
        target->add_child(shape);
        iMasks->add_child_at(target, static_cast<size_t>(at));
    }
    // 6. Smaller shapes above larger ones.
    SortTargets();
    // 7. The targets' clicks.
    iMasks->double_click_enabled = true;
    iListeners.listen(*iMasks, rt::EventType::Click, [this](rt::Event& e) { OnTargetClick(e); });
    add_child(iMasks);

    // 8. Nothing of the field is drawn or touched outside the square.
    clip_rect = rt::Rect{0, 0, _sizeS, _sizeS};

    // 9. The field's own presses, releases, clicks and double taps (those on the targets
    // come here too, after the clip's).
    double_click_enabled = true;
    iListeners.listen(*this, rt::EventType::MouseDown, [this](rt::Event& e) { OnPress(e); });
    iListeners.listen(*this, rt::EventType::MouseUp, [this](rt::Event& e) { OnRelease(e); });
    iListeners.listen(*this, rt::EventType::Click, [this](rt::Event& e) { OnFieldClick(e); });
    iListeners.listen(*this, rt::EventType::DoubleClick, [this](rt::Event& e) { OnDoubleTap(e); });

    // 10. The resolution timer and the play record.
    iTimer = std::make_unique<rt::Timer>(iDelay);
    iTimer->on_timer = [this] { OnTick(); };
    iState = stWaitClick;
    iRecordString.clear();
    iRecordTime = rt::getTimer();
}

void OGField::SortTargets() {
    size_t n = iMasks->num_children();
    for (size_t pass = 0; pass < n; ++pass)
        for (size_t j = 0; j + 1 < n; ++j) {
            // A bubble sort that moves the taller of two neighbours down: heights 10, 30, 20
            // become 30, 20, 10. A small target lying over a large one thus gets the click. Equal
            // heights keep their order.
            rt::NodePtr lower = iMasks->child_at(j), upper = iMasks->child_at(j + 1);
            if (upper->bounds_in_parent().height > lower->bounds_in_parent().height) iMasks->set_child_index(upper, j);
        }
}

void OGField::reInitParticle() {
    CPrototypeFactory::_createDigitParticleBitmaps(7, static_cast<int>(iPicturesList.size()));
}

std::shared_ptr<OGField::Target> OGField::TargetAt(int aIndex) const {
    if (!iMasks) return nullptr;
    for (const auto& child : iMasks->children())
        if (auto t = std::dynamic_pointer_cast<Target>(child); t && t->iIndex == aIndex) return t;
    return nullptr;
}

rt::Rect OGField::getMaskRect() const {
    // Uses the unzoomed side, so the result is the visible square in stage coordinates, whatever
    // the zoom.
    rt::Point a = local_to_global({0, 0}), b = local_to_global({_sizeS, _sizeS});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

rt::Point OGField::Local(const rt::Event& aEvent) const { return global_to_local({aEvent.stage_x, aEvent.stage_y}); }

void OGField::Send(const char* aCommand, const rt::Value& aParams) {
    if (iGame) iGame->Sender().SendCommand(aCommand, aParams);
}

// ---- touches

void OGField::OnPress(rt::Event& aEvent) {
    _mouse = Local(aEvent);
    iPress = _mouse;
    iArmed = true;
}

void OGField::OnRelease(rt::Event& aEvent) {
    // A release counts only after a press on the field, and each press is used once.
    if (!iArmed) return;
    iArmed = false;
    _mouse = Local(aEvent);
    double dx = _mouse.x - iPress.x, dy = _mouse.y - iPress.y;
    // A short movement is still a tap. A longer one is a drag, applied in one step at release and
    // only when zoomed; stOffset then keeps the click that follows from counting as a find or a
    // miss.
    if (std::hypot(dx, dy) <= TOUCH_SHIFT) return;
    iState = stOffset;
    if (_zoom) offset(dx, dy);
    iListeners.timeout(100, [this] { iState = stWaitClick; });
}

void OGField::OnTargetClick(rt::Event& aEvent) {
    if (iState == stOffset) return;
    // While the timer runs, the second click of a double tap is ignored, so the first one's target
    // stays noted.
    if (iTimer->running()) return;
    // The event may come from a part deep inside a shape, so the walk goes up to the direct child
    // of the clip, which is the Target.
    rt::Node* n = aEvent.target;
    while (n && n->parent() != iMasks.get()) n = n->parent();
    auto target = n ? std::dynamic_pointer_cast<Target>(n->ptr()) : nullptr;
    if (!target) return;
    iObject = target;
    iState = stClickOnObject;
    iTimer->start();
}

void OGField::OnFieldClick(rt::Event&) {
    if (iState == stOffset) {
        if (!_zoom) iState = stWaitClick;
        return;
    }
    // A click on a target arrives here too, after OnTargetClick has started the timer; this return
    // keeps it from becoming a miss.
    if (iTimer->running()) return;
    iObject.reset();
    iState = stClickOnField;
    iTimer->start();
}

void OGField::OnDoubleTap(rt::Event& aEvent) {
    _mouse = Local(aEvent);
    iState = stDoubleClick;
}

void OGField::OnTick() {
    iTimer->stop();
    int state = iState;
    // The target is taken out of the field first, so a double tap also forgets the object its
    // first click noted.
    auto target = std::move(iObject);
    iObject.reset();
    if (state == stClickOnObject && target)
        Find(target);
    else if (state == stClickOnField)
        MissAtMouse();
    else if (state == stDoubleClick)
        OnZoom();
    // The outcome may have led to Free, after which the state is left alone.
    if (!iFreed) iState = stWaitClick;
}

// ---- outcomes

void OGField::OnClickToIndex(int aObjectIndex, const rt::Value&) {
    // Acts at once, without timer or touch state. An index already found or unknown has no target
    // and does nothing.
    if (auto target = TargetAt(aObjectIndex)) Find(target);
}

void OGField::Find(const std::shared_ptr<Target>& aTarget) {
    // A target already taken off the clip has no parent there, so it can't score twice.
    if (iFreed || !iMasks || aTarget->parent() != iMasks.get()) return;
    const double S = OGlobal::Scale;
    rt::Rect b = aTarget->bounds_in_parent();
    // The bounds are in the clip's unscaled units; zoom and iScaleKoef bring the centre to design
    // units, and the clip's pixel offset is divided by the scale to match.
    double x = (b.x + b.width / 2) * _scaleForParticle * iScaleKoef + iMasks->x / S;
    double y = (b.y + b.height / 2) * _scaleForParticle * iScaleKoef + iMasks->y / S;
    int k = y < 50 ? -1 : 1;
    iParticles->addSimpleDigitParticle(aTarget->iNumber, IC, static_cast<int>(x), static_cast<int>(y), k);
    ++IC;
    iMasks->remove_child(aTarget);
    if (iGame) iGame->CalculateScore();
    Send(Command::RemoveObject, rt::Value::list({aTarget->iIndex}));
    // The score or the command may have freed the field, and the rest needs iMasks.
    if (iFreed) return;
    int now = rt::getTimer();
    // Each find adds the time since the previous entry, a 0 and the target's index. With the timer
    // at 1000 on the last entry and 3500 now, index 4 is written as 2500, 0, 4.
    iRecordString += AIConvertChar::ToTriadChar(rt::timer_diff(now, iRecordTime)) + AIConvertChar::ToChar(0) +
                     AIConvertChar::ToChar(aTarget->iIndex);
    iRecordTime = now;
    // Counts every child of the clip, so the level completes only if the clip holds nothing
    // besides listed targets. Completion is recorded as a time and a 1, without an index.
    if (iMasks->num_children() == 0) {
        _zoom = false;
        ApplyZoom();
        if (iGame) iGame->State(OGGame::stLevelComplite);
        iRecordString += AIConvertChar::ToTriadChar(rt::timer_since(iRecordTime)) + AIConvertChar::ToChar(1);
    }
    Send(Command::CurrentObjectSound, rt::Value::list());
}

void OGField::MissAtMouse() {
    if (iGame) iGame->Miss(local_to_global(_mouse));
    Send(Command::WrongObjectSound, rt::Value::list());
}

// ---- zoom and pan

void OGField::OnZoom() {
    if (iFreed) return;
    _zoom = !_zoom;
    ApplyZoom();
}

void OGField::ApplyZoom() {
    const double S = OGlobal::Scale;
    if (_zoom) {
        double f = static_cast<double>(SIZE_L - SIZE_S) / SIZE_S;
        // Keeps the tapped point in place: with a large side twice the small one f is 1, so a tap
        // at 100 shifts the picture by -100 and its point, now at 200, shows at 100 again.
        PlacePicture(-_mouse.x * f, -_mouse.y * f);
        _scaleForParticle = iLS;
        if (iCheckZoom) iCheckZoom->Checked(false);
    } else {
        PlacePicture(0, 0);
        _scaleForParticle = 1;
        if (iCheckZoom) iCheckZoom->Checked(true);
    }
    iMasks->scale_x = iMasks->scale_y = iScaleKoef * S * _scaleForParticle;
    iMasks->x = iPicturePos.x;
    iMasks->y = iPicturePos.y;
}

void OGField::offset(double dx, double dy) {
    if (iFreed) return;
    double low = -(_sizeL - _sizeS);
    // Limits the pan so that the picture always covers the square: with sides 500 and 800, a drag
    // of -100 from -250 stops at -300. The inner min keeps the lower bound from exceeding the
    // upper, which std::clamp requires.
    double x = std::clamp(iPicturePos.x + dx, std::min(low, 0.0), 0.0);
    double y = std::clamp(iPicturePos.y + dy, std::min(low, 0.0), 0.0);
    PlacePicture(x, y);
    iMasks->x = x;
    iMasks->y = y;
}

// The picture at (x, y): its copy at the side in use, unscaled; without copies, the
// original scaled there with smoothing.
void OGField::PlacePicture(double aX, double aY) {
    // Moves the picture only; callers that change the position afterwards must give iMasks the
    // same one.
    iPicturePos = {aX, aY};
    double side = _zoom ? _sizeL : _sizeS;
    const rt::BitmapDataPtr& copy = _zoom ? iPictureL : iPictureS;
    if (copy) {
        iPicture->bitmap_data = copy;
        iPicture->smoothing = false;
        iPicture->scale_x = iPicture->scale_y = 1;
    } else if (iSource) {
        iPicture->bitmap_data = iSource;
        iPicture->smoothing = true;
        // The max avoids a division by zero for a picture without width.
        iPicture->scale_x = side / std::max(1, iSource->width());
        iPicture->scale_y = side / std::max(1, iSource->height());
    }
    iPicture->x = aX;
    iPicture->y = aY;
}

// Takes design units, while _mouse is in pixels: at scale 1.5 the point (100, 40) is stored as
// (150, 60).
void OGField::setMouse(rt::Point aPoint) { _mouse = {aPoint.x * OGlobal::Scale, aPoint.y * OGlobal::Scale}; }

// ---- teardown

void OGField::Free() {
    if (iFreed) return;
    iFreed = true;
    // Timer and listeners, with the pending timeout of OnRelease, go first, so that no callback
    // meets a half-dismantled field.
    if (iTimer) iTimer->stop();
    iTimer.reset();
    iListeners.cancel();
    iObject.reset();
    if (iMasks) {
        while (iMasks->num_children() > 0) iMasks->remove_child_at(0);
        remove_child(iMasks);
        iMasks.reset();
    }
    clip_rect.reset();
    if (iParticles) {
        remove_child(iParticles);
        iParticles->Free();
        iParticles.reset();
    }
    OSprite::Free();
    iPicture.reset();
    iPictureS.reset();
    iPictureL.reset();
    iSource.reset();
    iCheckZoom.reset();
    // The game isn't owned here; with the pointer cleared, Send does nothing.
    iGame = nullptr;
}
