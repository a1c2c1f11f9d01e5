/** The settings page's tabs, in their order; each names its text "settings." + tab. */
export const TABS = ["general", "look", "desktop", "about"] as const;

export type Tab = (typeof TABS)[number];
