// The aquarium's model in one import: catalogue, save, world, simulation and actions.
export * from "./catalogue";
export * from "./derived";
export * from "./save";
export * from "./world";
export * from "./simulation";
export * from "./actions";
