#pragma once

// A fresh engine per test, made current, with a temporary folder of its own (TMPDIR points at it
// while the test runs) and an error callback that records every report.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/nestEngine.h"
#include "tests/support/TempFolder.h"

namespace engineTest {

struct report {
    int number;
    int severity;
    int outputMode;
    std::string text;
};

inline std::vector<report>& reports()
{
    static std::vector<report> all;
    return all;
}

inline int recordError(int number, int severity, int outputMode, const char* text)
{
    reports().push_back({number, severity, outputMode, text ? text : ""});
    return 1;
}

inline std::string readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class fixture : public ::testing::Test {
protected:
    fixture() : scope_(engine)
    {
        reports().clear();
        if (const char* outer = std::getenv("TMPDIR")) outerTmpdir_ = outer;
        setenv("TMPDIR", folder.c_str(), 1);
        unsetenv("ZORAFIT_MODE");
        unsetenv("ZORAFIT_TIMER");
    }
    ~fixture() override
    {
        unsetenv("ZORAFIT_MODE");
        unsetenv("ZORAFIT_TIMER");
        // The next test's folder is made in the outer temporary folder again.
        if (outerTmpdir_) setenv("TMPDIR", outerTmpdir_->c_str(), 1);
        else unsetenv("TMPDIR");
    }

    std::vector<report>& errors() { return reports(); }

    // What the journal holds now; empty when there is none.
    std::string journalText() const
    {
        return engine.journal.path.empty() ? std::string() : readFile(engine.journal.path);
    }

    // The journal text that a call appends.
    template <class Call> std::string journalAfter(Call call)
    {
        std::string before = journalText();
        call();
        std::string after = journalText();
        return after.size() >= before.size() ? after.substr(before.size()) : after;
    }

    zorafit::nestEngine engine;
    tarnex::test::TempFolder temp{"tarnex-engine-test"};
    std::filesystem::path folder = temp.path();

private:
    std::optional<std::string> outerTmpdir_;
    zorafit::nestEngineScope scope_;
};

} // namespace engineTest
