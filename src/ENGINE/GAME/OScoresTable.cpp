/*
 * Holds one list of score entries per game mode, each limited to iMaxElements rows. AddScore sorts
 * a list from highest to lowest after every change, and it relies on that order when it compares
 * with the last row, as do the record queries when they read the first. An unknown mode is ignored
 * or answered with an empty result.
 */
#include "ENGINE/GAME/OScoresTable.h"

#include <algorithm>

OScoresTable::OScoresTable(int aModes, int aMaxElements)
    : iMaxElements(aMaxElements), iTable(static_cast<size_t>(std::max(0, aModes))) {}

OScoresTable::List* OScoresTable::ListOf(int aMode) {
    if (aMode < 0 || static_cast<size_t>(aMode) >= iTable.size()) return nullptr;
    return &iTable[static_cast<size_t>(aMode)];
}

// Cuts from the end, which drops the lowest scores of a sorted list. A negative limit counts as 0
// and empties the lists.
bool OScoresTable::Trim() {
    size_t max = static_cast<size_t>(std::max(0, iMaxElements));
    bool cut = false;
    for (List& l : iTable)
        if (l.size() > max) {
            l.resize(max);
            cut = true;
        }
    return cut;
}

// Returns true only if rows were dropped; raising the limit later does not bring them back.
bool OScoresTable::Limit(int aMaxElements) {
    iMaxElements = aMaxElements;
    return Trim();
}

bool OScoresTable::AddScore(const std::string& aName, uint32_t aScore, int aMode, int aLevel, bool aReplase) {
    List* list = ListOf(aMode);
    if (!list) return false;
    size_t max = static_cast<size_t>(std::max(0, iMaxElements));
    // A full list takes only a score above its last one: with 3 rows of 90, 50 and 20, a 20 is
    // refused and a 21 goes on. The empty check covers a limit of 0, where there is no last row to
    // read.
    if (list->size() >= max && (list->empty() || list->back()->iScore >= aScore)) return false;
    if (!aReplase) {
        int at = FindByName(aMode, aName);
        if (at >= 0) {
            // An equal score still replaces the row, so its level and time become those of the
            // latest result.
            if (aScore < (*list)[static_cast<size_t>(at)]->iScore) return false;
            (*list)[static_cast<size_t>(at)] = std::make_shared<OScoreParams>(aName, aScore, aLevel);
            SortOn(aMode);
            return true;
        }
    }
    if (list->size() < max)
        list->push_back(std::make_shared<OScoreParams>(aName, aScore, aLevel));
    else
        list->back() = std::make_shared<OScoreParams>(aName, aScore, aLevel);
    SortOn(aMode);
    return true;
}

std::shared_ptr<OScoreParams> OScoresTable::GetScore(int aMode, int aInd) const {
    if (aMode < 0 || static_cast<size_t>(aMode) >= iTable.size() || aInd < 0) return nullptr;
    const List& l = iTable[static_cast<size_t>(aMode)];
    return static_cast<size_t>(aInd) < l.size() ? l[static_cast<size_t>(aInd)] : nullptr;
}

void OScoresTable::Clear(int aMode) {
    if (List* l = ListOf(aMode)) l->clear();
}

// The sort is stable, so a new row appended with an equal score stays below the older ones.
void OScoresTable::SortOn(int aMode) {
    if (List* l = ListOf(aMode))
        std::stable_sort(l->begin(), l->end(), [](const auto& a, const auto& b) { return a->iScore > b->iScore; });
}

int OScoresTable::FindByName(int aMode, const std::string& aName) const {
    if (aMode < 0 || static_cast<size_t>(aMode) >= iTable.size()) return -1;
    const List& l = iTable[static_cast<size_t>(aMode)];
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i]->iName == aName) return static_cast<int>(i);
    return -1;
}

// An empty list makes any score a record, and equalling the best counts too: against 50, a 50 is a
// record and a 49 is not.
bool OScoresTable::IsRecord(int aMode, uint32_t aScore) const {
    auto best = GetScore(aMode, 0);
    return !best || aScore >= best->iScore;
}

uint32_t OScoresTable::GetRecord(int aMode) const {
    auto best = GetScore(aMode, 0);
    return best ? best->iScore : 0;
}

rt::Value OScoresTable::amf_get(const std::string& name) const {
    if (name == "iMaxElements") return iMaxElements;
    if (name == "iTable") {
        rt::Value table = rt::Value::list();
        for (const List& l : iTable) {
            rt::Value list = rt::Value::list();
            for (const auto& e : l) list.push(rt::Value(e));
            table.push(list);
        }
        return table;
    }
    return {};
}

void OScoresTable::amf_set(const std::string& name, const rt::Value& value) {
    // The file's size is not taken: a crafted one could make a table keep any number of rows.
    // The table keeps its own size, which its owner sets after reading (Limit).
    if (name == "iTable") {
        // Lists that are not lists, and entries that are not score entries, count as absent;
        // a list keeps no more entries than the table's size allows.
        iTable.clear();
        for (size_t m = 0; m < value.size(); ++m) {
            List l;
            for (size_t i = 0; i < value[m].size(); ++i)
                if (auto e = value[m][i].as<OScoreParams>()) l.push_back(e);
            // A list left empty is added as well, so that each index still matches its game mode.
            iTable.push_back(std::move(l));
        }
        Trim();
    }
}
