#pragma once
#include <string>
#include <vector>

// A play record of five-character events: three base-62 digits of the milliseconds since
// the previous event, one of the command and one of its parameter (0 for a command without
// one), so that every event has the same length.
class ORecord {
public:
    struct Event {
        int delay = 0;
        int command = 0;
        int param = 0;
        bool operator==(const Event&) const = default;
    };
    static constexpr size_t kEventSize = 5;

    std::string iRecordString;
    int iRecordTime = 0;  // the millisecond clock at the last event (or at the start)

    // Empty, its clock started now.
    ORecord();
    void Clear();
    // Appends an event timed from the previous one; commands and parameters are 0 to 61.
    void AddEvent(int aCommand, int aParam = 0);
    // The events of a record, in order; reading stops at an event cut short or holding a
    // character outside the alphabet.
    static std::vector<Event> Read(const std::string& aRecord);
};
