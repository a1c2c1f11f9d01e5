#pragma once
// The side of the process that draws one picture apart (picture_apart.h):
// the whole of the helper executable's work.
namespace corvastel::platform {

// Given the helper's arguments after its name (path, size, memory bytes,
// processor seconds): takes the limits on itself, draws the picture and
// writes it to standard output. Answers the process's exit code.
int draw_picture_main(int argc, char** argv);

}  // namespace corvastel::platform
