// Bar colours of the view: from and to of each gradient.
export const BAR = {
  hunger: ["#f0b25a", "#f7d36b"],
  mood: ["#ff8fb4", "#ffc1d6"],
  water: ["#3fb5ff", "#8be0ff"],
  algae: ["#5a9e4b", "#9ed36f"],
} as const;
