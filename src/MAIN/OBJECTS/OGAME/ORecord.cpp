/*
 * Writes timed events as fixed-width text and cuts such text back into events, with iRecordTime
 * carrying the moment from which the next delay is measured.
 */
#include "MAIN/OBJECTS/OGAME/ORecord.h"

#include "MAIN/OBJECTS/UTILS/AIConvertChar.h"
#include "runtime/Runtime.h"

ORecord::ORecord() { Clear(); }

void ORecord::Clear() {
    iRecordString.clear();
    iRecordTime = rt::getTimer();
}

void ORecord::AddEvent(int aCommand, int aParam) {
    int now = rt::getTimer();
    std::string command = AIConvertChar::ToChar(aCommand), param = AIConvertChar::ToChar(aParam);
    // iRecordTime stays as it was, so the next event's delay also covers the skipped one.
    if (command.empty() || param.empty()) return;  // outside one digit: not written
    iRecordString += AIConvertChar::ToTriadChar(rt::timer_diff(now, iRecordTime)) + command + param;
    iRecordTime = now;
}

std::vector<ORecord::Event> ORecord::Read(const std::string& aRecord) {
    std::vector<Event> events;
    // Only whole events are read: 12 characters give two events and the last two are ignored.
    for (size_t at = 0; at + kEventSize <= aRecord.size(); at += kEventSize) {
        Event e{AIConvertChar::FromChar(aRecord.substr(at, 3)), AIConvertChar::FromChar(aRecord.substr(at + 3, 1)),
                AIConvertChar::FromChar(aRecord.substr(at + 4, 1))};
        if (e.delay < 0 || e.command < 0 || e.param < 0) break;
        events.push_back(e);
    }
    return events;
}
