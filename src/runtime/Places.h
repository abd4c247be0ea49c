#pragma once
#include <string>

namespace rt {

// A base directory of the user (XDG): $<var> when it holds an absolute path (a relative
// one is ignored), else $HOME/<under_home> when HOME names an existing directory by an
// absolute path; "" when the user has no usable home.
std::string user_base_dir(const char* var, const char* under_home);

}  // namespace rt
