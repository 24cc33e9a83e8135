#pragma once

// An environment variable changed for a scope and put back when the scope ends, unset again when it
// was unset: a test that points a program at folders of its own leaves the next test of its process
// the environment it found, also when an assertion ends it early.

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace tarnex::test {

class ScopedEnvironment {
public:
    explicit ScopedEnvironment(std::string name) : name_(std::move(name))
    {
        if (const char* value = std::getenv(name_.c_str()))
            before_ = value;
    }
    ScopedEnvironment(std::string name, const std::string& value) : ScopedEnvironment(std::move(name)) { Set(value); }
    ~ScopedEnvironment()
    {
        if (before_)
            ::setenv(name_.c_str(), before_->c_str(), 1);
        else
            ::unsetenv(name_.c_str());
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

    void Set(const std::string& value) const { ::setenv(name_.c_str(), value.c_str(), 1); }
    // A search list (PATH) with the folder first, before what it held when the scope began.
    void Prepend(const std::filesystem::path& folder) const
    {
        Set(before_ && !before_->empty() ? folder.string() + ":" + *before_ : folder.string());
    }

private:
    std::string name_;
    std::optional<std::string> before_;
};

} // namespace tarnex::test
