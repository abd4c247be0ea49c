#pragma once
#include <functional>
#include <memory>
#include <string>

// Front for system message dialogs over one back-end. This base class is the back-end of
// a platform without such dialogs: unsupported, shows nothing.
class ONativeAlert {
public:
    virtual ~ONativeAlert() = default;

    // Replaces the back-end with a new instance of T.
    template <class T>
    static void init() {
        sBackend = std::make_shared<T>();
    }
    static bool isSupported() { return backend().DoIsSupported(); }
    static void showAlertOK(const std::string& aTitle, const std::string& aMessage,
                            std::function<void()> aCallback = nullptr) {
        backend().DoShowAlertOK(aTitle, aMessage, std::move(aCallback));
    }

protected:
    virtual bool DoIsSupported() { return false; }
    virtual void DoShowAlertOK(const std::string&, const std::string&, std::function<void()>) {}

private:
    static ONativeAlert& backend();
    static inline std::shared_ptr<ONativeAlert> sBackend;
};
