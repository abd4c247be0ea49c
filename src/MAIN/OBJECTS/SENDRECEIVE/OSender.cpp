#include "MAIN/OBJECTS/SENDRECEIVE/OSender.h"

int OSender::AddReceiver(std::shared_ptr<OReceiver> aReceiver) {
    if (!aReceiver) return -1;
    iReceivers.push_back(std::move(aReceiver));
    return static_cast<int>(iReceivers.size());
}

void OSender::RemoveReceiver(int aIndex) {
    if (aIndex < 0 || aIndex >= static_cast<int>(iReceivers.size())) return;
    iReceivers.erase(iReceivers.begin() + aIndex);
}

void OSender::SendCommand(const std::string& aCommand, const rt::Value& aParam) {
    // A copy: a listener may add or remove receivers while the command goes round.
    auto receivers = iReceivers;
    for (auto& r : receivers) r->Reaction(aCommand, aParam);
}
