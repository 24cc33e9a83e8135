#pragma once

// Status codes of the configuration file (string-table ids).
inline constexpr int kStatusConfigCannotOpen = 2000;
inline constexpr int kStatusConfigNotValid = 2001;
inline constexpr int kStatusConfigCorrupt = 2014;

// Makes the configuration's serializable classes known to the archive reader.
void RegisterConfigClasses();
