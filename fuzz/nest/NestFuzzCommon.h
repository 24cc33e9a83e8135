#pragma once

#include "platform/Path.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <string>

// The input as a scratch file of this process: the readers open files by path.
inline std::string FuzzScratch(const char* name)
{
    return tarnex::ToNative(tarnex::JoinPath(tarnex::TempFolder(), CString(name))) + "." + std::to_string(getpid());
}

inline void WriteFuzzInput(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(data), std::streamsize(size));
}
