#include "platform/runtime/modal_dialogs.h"

#include <gtk/gtk.h>

namespace corvastel::platform {

void close_open_dialogs() {
  // The list holds no references of its own; answering a dialog may destroy
  // it, so each one is held while it is answered.
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* item = toplevels; item; item = item->next) g_object_ref(item->data);
  for (GList* item = toplevels; item; item = item->next) {
    if (GTK_IS_DIALOG(item->data))
      gtk_dialog_response(GTK_DIALOG(item->data), GTK_RESPONSE_DELETE_EVENT);
  }
  g_list_free_full(toplevels, g_object_unref);
}

}  // namespace corvastel::platform
