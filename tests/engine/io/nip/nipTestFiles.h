#pragma once

// The committed jobs the job-file tests read, and a file's bytes as they stand.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace nipTest {

inline const std::filesystem::path jobs = std::filesystem::path(TARNEX_TEST_DATA) / "engine-nip";

inline std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace nipTest
