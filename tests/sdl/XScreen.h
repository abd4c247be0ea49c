#pragma once
// The pixels of the X server's screen (the virtual one the SDL tests run under), kept apart
// from the test files: the X headers' macros clash with GoogleTest's names.
#include <functional>

namespace testing_support {

class XScreen {
public:
    XScreen();  // opens the display of DISPLAY
    ~XScreen();
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool open() const { return display_ != nullptr; }
    // How many pixels of the screen (every second one each way) pass the test of r, g, b.
    int count(const std::function<bool(int, int, int)>& aTest) const;

private:
    void* display_ = nullptr;
};

}  // namespace testing_support
