import { createApp } from "vue";
import App from "./shell/App.vue";
import { router } from "./shell/router";
import { bootInfo } from "./platform";

// Take the window's identity before the router rewrites the address.
bootInfo();

const app = createApp(App);
app.use(router);
router.onError((error: unknown) => console.error("page failed to load", error));
app.mount("#app");
