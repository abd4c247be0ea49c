#pragma once
#include <memory>
#include <string>
#include <vector>

#include "MAIN/OBJECTS/SENDRECEIVE/OReceiver.h"
#include "runtime/Value.h"

// The producer's end of the command bus: delivers each command to every receiver added,
// in the order they were added, before SendCommand returns.
class OSender {
public:
    std::vector<std::shared_ptr<OReceiver>> iReceivers;

    // Appends the receiver and answers the new number of receivers; without one, adds
    // nothing and answers -1.
    int AddReceiver(std::shared_ptr<OReceiver> aReceiver);
    // Removes the receiver at that position; a position outside the list is ignored.
    void RemoveReceiver(int aIndex);
    void SendCommand(const std::string& aCommand, const rt::Value& aParam = rt::Value::list());
};
