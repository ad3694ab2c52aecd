#pragma once

// Installs the dialect mapper's factories in core so model objects can create their converters and
// schemas their type map lists. Call once at start-up, before any model object needs one.
void RegisterMapperClasses();
// The library's one registration entry.
inline void RegisterMapperLibrary() {
    RegisterMapperClasses();
}
