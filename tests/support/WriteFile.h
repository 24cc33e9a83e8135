#pragma once

#include <filesystem>
#include <fstream>
#include <string>

namespace tarnex::test {

// Writes the text as the file's bytes, making its folder first.
inline void WriteFile(const std::filesystem::path& path, const std::string& text)
{
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

} // namespace tarnex::test
