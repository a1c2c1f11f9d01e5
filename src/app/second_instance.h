#pragma once
#include <string>
#include <vector>

namespace corvastel_lib {
namespace platform {
class App;
}

// A later launch of the program reached the running one: it brings up the
// settings window. The launch's arguments and working folder change nothing.
// Main thread.
void on_second_instance(platform::App& app, const std::vector<std::string>& arguments,
                        const std::string& working_folder);

}  // namespace corvastel_lib
