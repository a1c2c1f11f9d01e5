#pragma once
#include <string>
#include <vector>

namespace corvastel::platform {
class App;
}

namespace corvastel::app {
// A later launch of the program handed over its arguments and working folder
// to this running instance: it brings up the settings window. The arguments
// and the folder are not used. Main thread.
void on_second_instance(platform::App& app, const std::vector<std::string>& arguments,
                        const std::string& working_folder);

}  // namespace corvastel::app
