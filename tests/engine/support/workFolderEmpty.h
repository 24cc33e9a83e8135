#pragma once

// After the engine is closed, nothing of a run stays in its work folder.

#include <gtest/gtest.h>

#include <filesystem>

namespace engineTest {

inline void expectWorkFolderEmpty(const std::filesystem::path& folder)
{
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        ADD_FAILURE() << "left behind: " << entry.path();
}

} // namespace engineTest
