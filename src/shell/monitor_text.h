#pragma once
// Texts made from the list of monitors: the signature that tells the monitor
// thread when to make the desk windows again, and the display-arrangement key
// under which the desk page files its layouts.
#include <string>
#include <vector>

#include "platform/x11/monitors.h"

namespace corvastel::shell {

// A number with exactly two decimals and a point, whatever the locale.
std::string two_decimals(double value);

// Per monitor in list order: the work area's x, y, width and height and the
// scale factor, joined with ","; monitors joined with ";". Empty for none.
std::string monitor_signature_of(const std::vector<platform::MonitorInfo>& monitors);

// Per monitor, from the full rectangle: "WxH@X,Y*S"; the parts sorted by
// bytes and joined with "|", so the order of the list does not matter and
// the work areas do not enter it. Empty for none.
std::string arrangement_key(const std::vector<platform::MonitorInfo>& monitors);

}  // namespace corvastel::shell
