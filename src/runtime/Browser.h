#pragma once
#include <functional>
#include <string>

namespace rt {

// Opens a link in the desktop's browser or mail program (xdg-open, started without a
// shell). Only http, https, mailto and the store scheme (market) are opened; anything
// else is refused with a trace line. Returns whether the link was handed on.
bool open_url(const std::string& url);
// Tests see the links here instead of a browser; pass nullptr to restore xdg-open.
void set_url_opener(std::function<void(const std::string&)> opener);
// Percent-encodes everything but unreserved characters (RFC 3986) and those in keep.
std::string percent_encode(const std::string& text, const char* keep = "");

}  // namespace rt
