// Minimal "Button", "Static" and "Edit" classes for the demo, registered
// only when the layer has none of its own.
#pragma once

// Registers the classes that are missing; returns how many it registered.
int RegisterDemoControls();
