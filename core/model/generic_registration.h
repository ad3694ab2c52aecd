#pragma once

// Registers the generic schema kinds and the base schema with the class registry. Call once at start-up, after
// RegisterModelBaseClasses and before any file is read; calling it again is harmless.
void RegisterGenericKinds();
