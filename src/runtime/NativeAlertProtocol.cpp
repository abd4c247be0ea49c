/*
 * Packs a dialog request into the extension call's positional arguments, unpacks it again and
 * derives the button labels. args and from must keep the same field order, since position alone
 * identifies a field.
 */
#include "runtime/NativeAlertProtocol.h"

namespace rt::native_alert {

List Request::args() const { return {title, message, close_label, other_labels, cancelable, old_value}; }

Request Request::from(const List& a) {
    Request r;
    if (a.size() > 0) r.title = a[0].as_text();
    if (a.size() > 1) r.message = a[1].as_text();
    if (a.size() > 2) r.close_label = a[2].as_text();
    if (a.size() > 3) r.other_labels = a[3].as_text();
    if (a.size() > 4) r.cancelable = a[4].as_bool();
    if (a.size() > 5) r.old_value = a[5].as_bool();
    return r;
}

std::vector<std::string> Request::buttons() const {
    std::vector<std::string> out = {close_label.empty() ? "OK" : close_label};
    std::string cur;
    for (char c : other_labels) {
        if (c == ',') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    // A trailing comma adds no button, but an empty label between commas does: "A,,B" gives A, an
    // empty label and B.
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace rt::native_alert
