import { createRouter, createWebHistory, type RouteRecordRaw } from "vue-router";

export const routes: RouteRecordRaw[] = [
  { path: "/", component: () => import("./EmptyPage.vue") },
  { path: "/desk", component: () => import("../desk/DeskPage.vue") },
  { path: "/settings", component: () => import("../settings/SettingsPage.vue") },
  {
    path: "/:rest(.*)*",
    component: () => import("./ErrorPage.vue"),
    props: { status: 404, message: "Not Found" },
  },
];

export const router = createRouter({ history: createWebHistory("/"), routes });
