// The native alert protocol that the wrapper and both stand-ins share.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/NativeAlertProtocol.h"

using rt::native_alert::Request;

TEST(NativeAlertProtocol, ARequestGoesThroughTheCallsArgumentsUnchanged) {
    // Both flags are false, the opposite of their defaults, so a flag lost on the way through the
    // arguments would show.
    Request r{"Rate", "Do you like it?", "No", "Rate now,Later", false, false};
    Request back = Request::from(r.args());
    EXPECT_EQ(back.title, "Rate");
    EXPECT_EQ(back.message, "Do you like it?");
    EXPECT_EQ(back.close_label, "No");
    EXPECT_EQ(back.other_labels, "Rate now,Later");
    EXPECT_FALSE(back.cancelable);
    EXPECT_FALSE(back.old_value);
    Request shortened = Request::from({"Only a title"});  // the rest keeps its defaults
    EXPECT_EQ(shortened.title, "Only a title");
    EXPECT_EQ(shortened.close_label, "");
    EXPECT_TRUE(shortened.cancelable);
    EXPECT_TRUE(shortened.old_value);
}

// A button's index is its place in this list: 0 is the close label, and in "Rate,,Later" the label
// "Later" stays at 3 because the empty one before it counts.
TEST(NativeAlertProtocol, ButtonsAreTheCloseLabelThenTheOthersByIndex) {
    struct Case {
        std::string close, others;
        std::vector<std::string> buttons;
    };
    // With both labels empty there is still one button, "OK". A trailing comma adds no button,
    // unlike an empty label between two commas.
    const std::vector<Case> cases = {
        {"", "", {"OK"}},
        {"No", "Rate,Later", {"No", "Rate", "Later"}},
        {"No", "Rate,,Later", {"No", "Rate", "", "Later"}},  // an empty label keeps its index
        {"No", "Rate,", {"No", "Rate"}},
    };
    for (const Case& c : cases) {
        Request r;
        r.close_label = c.close;
        r.other_labels = c.others;
        EXPECT_EQ(r.buttons(), c.buttons) << c.others;
    }
}
