// Test-only page: the welcome card and the notice column with the update
// notice first, as the desk draws them, for comparing the engines' look.
import { createApp, h } from "vue";
import { DEFAULT_SETTINGS, i18n, themeStyle, updateState, type UpdateStatus } from "../../shared";
import Notices from "../notices/Notices.vue";
import UpdateNotice from "../notices/UpdateNotice.vue";
import Welcome from "../notices/Welcome.vue";

const query = new URLSearchParams(location.search);
i18n.locale = "en";
Object.assign(updateState, {
  status: (query.get("status") ?? "available") as UpdateStatus,
  version: "0.2.0",
  progress: 0.43,
});
const vars = themeStyle(DEFAULT_SETTINGS, { accent: "#3366cc", light: query.has("light") });
const step = { id: 1, text: "Your desktop is sorted into 6 fences. Ctrl+Z undoes.", undo: true };

createApp({
  render: () => [
    h(Welcome, { style: vars }),
    h(Notices, { notices: [step], style: vars }, () => h(UpdateNotice)),
  ],
}).mount("#app");
