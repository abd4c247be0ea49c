/*
 * Turns layout descriptors, which are lists of loosely typed values, into interface objects, and
 * holds animator tables shared by the screens. Each factory picks its arguments by position and
 * converts them; optional tables and records pass through ListOrNone() or RecordOrNone() first.
 * The animator tables are built on first use and then handed out by reference.
 */
#include "ENGINE/INTERFACE/OInterface.h"

#include "ENGINE/INTERFACE/ANIMATORS/OA_Alpha.h"
#include "ENGINE/INTERFACE/ANIMATORS/OA_Scale.h"
#include "ENGINE/INTERFACE/ELEMENTS/OInputTextField.h"
#include "ENGINE/INTERFACE/OCounter.h"
#include "ENGINE/INTERFACE/OIObject.h"
#include "ENGINE/INTERFACE/OTab.h"

namespace {
// Returns a fresh table on each call, which is how iDefAnimators() and iDefSlowAnimators() come to
// hold equal but separate tables. The position of an entry selects its event, so the empty entries
// must stay as placeholders.
rt::Value OneStepTable() {
    return rt::Value::list({OA_Alpha::Record(0, 1, 1),
                            OA_Alpha::Record(-1, 0, 1),
                            OA_Alpha::Record(-1, 1, 1),
                            OA_Alpha::Record(-1, 0.2, 1),
                            {},
                            {},
                            {},
                            {},
                            {},
                            {}});
}
// An optional table or record item: anything else (a missing item, a tail's member name)
// leaves the built class its own default.
rt::Value ListOrNone(const rt::Value& v) { return v.is_list() ? v : rt::Value(); }
// For the descriptor [f, table, 100, 40, "iTab"] item 4 is text, not a record, so OTab gets null
// for its value animator instead of the name.
rt::Value RecordOrNone(const rt::Value& v) { return v.is_record() ? v : rt::Value(); }
}  // namespace

rt::Value OInterface::OIObjectMake(const rt::Value& d) {
    auto o = rt::Create<OIObject>(ListOrNone(d[1]), ListOrNone(d[2]));
    // Position is not a constructor argument here, so it is applied to the finished object before
    // it is returned.
    o->Pos(d[3].as_real(), d[4].as_real());
    return o;
}

rt::Value OInterface::OTabMake(const rt::Value& d) {
    return rt::Create<OTab>(ListOrNone(d[1]), d[2].as_real(), d[3].as_real(), RecordOrNone(d[4]), ListOrNone(d[5]));
}

rt::Value OInterface::OCounterMake(const rt::Value& d) {
    return rt::Create<OCounter>(ListOrNone(d[1]), d[2].as_real(), d[3].as_real(), ListOrNone(d[4]));
}

rt::Value OInterface::OInputTextFieldMake(const rt::Value& d) {
    // Nothing is filtered here: font symbol, border, colour list and text go on as raw values, the
    // rest is converted by type. The items are positional, so a descriptor must fill all eleven
    // places after f.
    return std::make_shared<OInputTextField>(d[1].as_real(), d[2].as_real(), d[3], d[4].as_real(), d[5].as_real(),
                                             d[6].as_bool(), d[7], d[8], d[9].as_int(), d[10].as_real(),
                                             d[11].as_real());
}

const rt::Value& OInterface::iDefAnimators() {
    static const rt::Value table = OneStepTable();
    return table;
}

const rt::Value& OInterface::iDefSlowAnimators() {
    static const rt::Value table = OneStepTable();
    return table;
}

const rt::Value& OInterface::iDefLBButtonAnimators() {
    // Unlike the one-step tables, this one also fills the last four entries. The press scale runs
    // 1 to 0.8 and the release 0.8 to 1, so the second record starts where the first one ends.
    static const rt::Value table = rt::Value::list({OA_Alpha::Record(0, 1, 6),
                                                    OA_Alpha::Record(-1, 0, 6),
                                                    OA_Alpha::Record(-1, 1, 6),
                                                    OA_Alpha::Record(-1, 0.2, 6),
                                                    {},
                                                    {},
                                                    OA_Alpha::Record(-1, 0.6, 4),
                                                    OA_Alpha::Record(-1, 1, 4),
                                                    OA_Scale::Record(1, 0.8, 4),
                                                    OA_Scale::Record(0.8, 1, 4)});
    return table;
}
