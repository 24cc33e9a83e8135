#pragma once

// Makes the part model's serializable classes known to the archive reader, in their registry
// order. Safe to call more than once.
void RegisterPartClasses();
