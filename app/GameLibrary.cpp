// Anchors the game library so it exists before any component does.
