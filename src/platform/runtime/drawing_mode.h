#pragma once
// How the web views draw their pages, chosen once at start from what the
// machine offers.
//
// composited: the engine draws its layers through GL. Correct for a page
//   with transparent and translucent areas, and it draws backdrop filters;
//   fast on a GPU, several times slower on a software GL renderer.
// direct: the engine paints in software into a backing store of the window.
//   Fast on any machine, but that store is blended over, not replaced, where
//   the page is translucent: moved elements leave copies behind and
//   translucent areas turn opaque. A page drawn this way must be opaque;
//   backdrop filters are not drawn.
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::platform {

enum class DrawingMode { composited, direct };

std::string_view drawing_mode_name(DrawingMode mode);

// Whether the GL renderer of that name rasterises on the CPU.
bool software_renderer(std::string_view renderer);

// What the choice reads: the engine's own switches in the environment
// (WEBKIT_DISABLE_COMPOSITING_MODE, WEBKIT_FORCE_COMPOSITING_MODE: the web
// processes obey them whatever we choose), whether a GPU device node exists,
// and the name of the GL renderer when one could be asked.
struct DrawingFacts {
  bool compositing_disabled = false;
  bool compositing_forced = false;
  bool gpu_device = false;
  std::optional<std::string> renderer;
};

DrawingMode choose_drawing_mode(const DrawingFacts& facts);

// Whether any view may be composited, and so the host may want GL: to ask a
// GPU's renderer its name, or to show a view composited in software, which a
// see-through page is where a compositing manager runs. Known before the
// display is open, from the switches, the device and the manager.
bool views_may_composite(const DrawingFacts& facts, bool compositing_manager);

// Whether a page that is not opaque is still drawn directly, so that nothing
// can show through it and whatever it moves leaves copies behind: the views
// draw directly and either the engine was told never to composite (it is
// told so at start when no compositing manager runs) or nothing composites
// the screen now.
bool transparent_drawn_directly(DrawingMode mode, bool compositing_disabled,
                                bool screen_composited);

// Whether a transparent window may ever let what lies under it show through:
// not where the views draw directly and the engine was told never to
// composite (told so at start when no compositing manager runs), as its page
// then covers every pixel for as long as the product runs, whatever starts
// compositing the screen later.
bool see_through_possible(DrawingMode mode, bool compositing_disabled);

// The switches and the GPU device of this machine, without the renderer.
DrawingFacts read_machine_facts();

// Reads the facts on this machine (main thread, display open). The GL
// renderer is asked only when a GPU device exists: loading a software
// renderer into the host for nothing costs memory and time.
DrawingFacts read_drawing_facts();

}  // namespace corvastel::platform
