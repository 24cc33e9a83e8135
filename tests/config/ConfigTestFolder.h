#pragma once
#include "platform/CString.h"
#include "platform/Path.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

// A fresh folder of the test's own, removed afterwards.
class ConfigTestFolder : public ::testing::Test {
protected:
    void SetUp() override
    {
        static int counter = 0;
        dir = std::filesystem::temp_directory_path() /
              ("tarnex-config-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        folder = tarnex::FromNative(dir.string());
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    CString Path(const char* name) const { return tarnex::JoinPath(folder, CString(name)); }

    std::filesystem::path dir;
    CString folder;
};
