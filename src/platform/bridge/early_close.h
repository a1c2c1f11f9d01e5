#pragma once
// Ends a request from inside one of libsoup's message signals without reading
// any more of its body: the refusal goes out as well as it can and the
// connection closes. libsoup itself would read the whole body first.
#include <libsoup/soup.h>

#include <string_view>

namespace corvastel::platform {

void close_early(SoupServerMessage* msg, unsigned status, std::string_view text);

}  // namespace corvastel::platform
