/*
 * Gathers what the machine offers for drawing and turns it into a drawing mode. The readers look
 * at the environment, the device nodes and GL, while the choosing functions work only on the
 * values handed to them and so need no display. The renderer's name is the one fact that needs an
 * open display, which is why it is read apart from the others.
 */
#include "platform/runtime/drawing_mode.h"

#include <epoxy/gl.h>
#include <glib.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <string>

#include "platform/runtime/gobject_ptr.h"

namespace corvastel::platform {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// An environment switch counts as set when it has a value other than "0".
bool switch_set(const char* name) {
  const char* value = g_getenv(name);
  // Unset, "" and "0" are off; any other text, "false" included, is on.
  return value && *value && std::string_view(value) != "0";
}

bool gpu_device_present() {
  std::error_code error;
  // Kernel GPU drivers offer render nodes; the proprietary NVIDIA driver a
  // control device of its own.
  if (std::filesystem::exists("/dev/nvidiactl", error)) return true;
  // With an error code passed, a missing /dev/dri gives an end iterator instead of an exception,
  // and the loop is skipped.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().starts_with("renderD")) return true;
  }
  return false;
}

std::optional<std::string> gl_renderer() {
  GdkScreen* screen = gdk_screen_get_default();
  if (!screen) return std::nullopt;
  GError* error = nullptr;
  GObjectPtr<GdkGLContext> context(
      gdk_window_create_gl_context(gdk_screen_get_root_window(screen), &error));
  // No context, or one that cannot be realized, leaves the renderer unknown, which
  // choose_drawing_mode answers with direct.
  if (!context || !gdk_gl_context_realize(context.get(), &error)) {
    if (error) g_error_free(error);
    return std::nullopt;
  }
  gdk_gl_context_make_current(context.get());
  const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  std::optional<std::string> out;
  // Copied while the context is still current, as the string belongs to GL.
  if (name) out = name;
  gdk_gl_context_clear_current();
  return out;
}

}  // namespace

std::string_view drawing_mode_name(DrawingMode mode) {
  return mode == DrawingMode::composited ? "composited" : "direct";
}

bool software_renderer(std::string_view renderer) {
  static constexpr std::array<std::string_view, 6> kSoftware = {
      "llvmpipe", "softpipe", "swrast", "software rasterizer", "swr", "lavapipe"};
  const std::string name = lower(renderer);
  return std::any_of(kSoftware.begin(), kSoftware.end(),
                     [&](std::string_view word) { return name.find(word) != std::string::npos; });
}

DrawingMode choose_drawing_mode(const DrawingFacts& facts) {
  // Tested before the forcing switch, so disabling wins when both are set.
  if (facts.compositing_disabled) return DrawingMode::direct;
  if (facts.compositing_forced) return DrawingMode::composited;
  // The test for a missing renderer comes before the name is read, so an empty optional is never
  // dereferenced.
  if (!facts.gpu_device || !facts.renderer || software_renderer(*facts.renderer))
    return DrawingMode::direct;
  return DrawingMode::composited;
}

bool views_may_composite(const DrawingFacts& facts, bool compositing_manager) {
  // The renderer is not consulted: a GPU device whose renderer later proves to be software still
  // answers true here.
  return !facts.compositing_disabled &&
         (facts.compositing_forced || facts.gpu_device || compositing_manager);
}

bool transparent_drawn_directly(DrawingMode mode, bool compositing_disabled,
                                bool screen_composited) {
  return mode == DrawingMode::direct && (compositing_disabled || !screen_composited);
}

bool see_through_possible(DrawingMode mode, bool compositing_disabled) {
  // The screen's present state is left out, so direct drawing without the disabling switch answers
  // true even while nothing composites the screen.
  return !(mode == DrawingMode::direct && compositing_disabled);
}

DrawingFacts read_machine_facts() {
  DrawingFacts facts;
  facts.compositing_disabled = switch_set("WEBKIT_DISABLE_COMPOSITING_MODE");
  facts.compositing_forced = switch_set("WEBKIT_FORCE_COMPOSITING_MODE");
  facts.gpu_device = gpu_device_present();
  return facts;
}

DrawingFacts read_drawing_facts() {
  DrawingFacts facts = read_machine_facts();
  // Either switch settles the mode before the renderer is looked at, so GL is not started for an
  // answer nobody would use.
  if (facts.gpu_device && !facts.compositing_disabled && !facts.compositing_forced)
    facts.renderer = gl_renderer();
  return facts;
}

}  // namespace corvastel::platform
