// The aquarium's model in one import: catalogue, save, world, simulation, ecology and actions.
export * from "./catalogue";
export * from "./derived";
export * from "./save";
export * from "./world";
export * from "./simulation";
export * from "./ecology";
export * from "./actions";
