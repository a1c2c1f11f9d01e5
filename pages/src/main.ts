import "./platform/take-identity";
import { createApp } from "vue";
import App from "./shell/App.vue";
import { router } from "./shell/router";
const app = createApp(App);
app.use(router);
router.onError((error: unknown) => console.error("page failed to load", error));
app.mount("#app");
