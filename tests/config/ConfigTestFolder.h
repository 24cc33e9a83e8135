/*
 * Gives the config tests a gtest fixture with one temporary folder, held both as a std::filesystem
 * path and as the CString form the config classes take.
 */
#pragma once
#include "platform/CString.h"
#include "platform/Path.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A fresh folder of the test's own, removed afterwards.
class ConfigTestFolder : public ::testing::Test {
protected:
    CString Path(const char* name) const { return tarnex::JoinPath(folder, CString(name)); }

    // Declared first, since dir and then folder are initialised from it in this order.
    tarnex::test::TempFolder temp{"tarnex-config"};
    std::filesystem::path dir = temp.path();
    CString folder = tarnex::FromNative(dir.string());
};
