#pragma once

// A fresh folder of its own under the system's temporary folder, removed with everything in it
// when the object goes: the one temporary-folder setup of the tests.

#include <filesystem>
#include <string>

namespace tarnex::test {

class TempFolder {
public:
    // The folder is named prefix-XXXXXX; a folder that cannot be made throws filesystem_error.
    explicit TempFolder(const std::string& prefix = "tarnex-test");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

} // namespace tarnex::test
