#pragma once
#include <map>
#include <string>

namespace rt {

// The start parameters that the application was launched with: name to text.
using StartParameters = std::map<std::string, std::string>;

const StartParameters& start_parameters();
void set_start_parameters(StartParameters parameters);

// The parameters of a command line: each argument "--name=value" (the value may be empty;
// a later one of the same name wins). Other arguments are no parameters: each gives a
// trace line. argv[0], the program, is skipped.
StartParameters parse_start_arguments(int argc, const char* const* argv);

}  // namespace rt
