#pragma once
#include <memory>
#include <string>

#include "runtime/Node.h"
#include "runtime/Text.h"

// Debug overlay: memory in use, average milliseconds per frame, frame rate and three
// free texts. Never added in this build.
class OSystem : public rt::Container {
public:
    static inline std::string iUserText;
    static inline std::string iUserText1;
    static inline std::string iUserText2;

    OSystem();
    const std::string& Text() const { return iField->text(); }

private:
    void OnFrame();
    std::shared_ptr<rt::TextField> iField;
    int iFrames = 0;
    int iSpanStart = -1;
    std::string iAverage;
};
