// Water, ridges, weed and sand colours of each background.
export interface BackgroundLook {
  top: string;
  mid: string;
  bottom: string;
  sand: string;
  sandDark: string;
  far: string;
  far2: string;
}

const LOOKS: Record<string, BackgroundLook> = {
  lagoon: {
    top: "#3aa6c9",
    mid: "#17749a",
    bottom: "#0b3f5e",
    sand: "#e2cfa3",
    sandDark: "#b49b6c",
    far: "rgba(10,60,85,0.55)",
    far2: "rgba(20,90,110,0.35)",
  },
  deep: {
    top: "#2a5ea8",
    mid: "#12306e",
    bottom: "#060c2c",
    sand: "#9a93ad",
    sandDark: "#6b6582",
    far: "rgba(8,16,50,0.6)",
    far2: "rgba(30,40,100,0.35)",
  },
  jungle: {
    top: "#5fae7e",
    mid: "#2b6e52",
    bottom: "#0c3024",
    sand: "#b89a66",
    sandDark: "#7f683f",
    far: "rgba(10,45,25,0.6)",
    far2: "rgba(40,90,50,0.4)",
  },
  sunset: {
    top: "#f0a36f",
    mid: "#a2537a",
    bottom: "#33204f",
    sand: "#ebc192",
    sandDark: "#b5865d",
    far: "rgba(70,30,70,0.5)",
    far2: "rgba(150,70,90,0.35)",
  },
};

export function backgroundLook(id: string): BackgroundLook {
  return LOOKS[id] ?? LOOKS.lagoon!;
}
