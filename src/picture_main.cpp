// The helper executable that draws one picture apart from the host, under
// the limits the host gives it (platform/desktop/picture_apart.h). It links
// only the picture decoders, so that each start is cheap.
#include "platform/desktop/picture_child.h"

int main(int argc, char** argv) {
  return corvastel::platform::draw_picture_main(argc - 1, argv + 1);
}
