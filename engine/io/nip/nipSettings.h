#pragma once

// The SETTINGS group of a job file as records: the kind of job, the message language, the
// folders and the result and message files. A text the file did not give holds "$".

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/io/nip/nipTree.h"

namespace zorafit {

inline constexpr const char* nipNotGiven = "$";

class NipDirSection : public Section {
public:
    int parse(Node& group);
    std::string data = nipNotGiven;
    std::string output = nipNotGiven;
    std::string temporary = nipNotGiven;
};

class NipOutputSection : public Section {
public:
    int parse(Node& group);
    std::string format = nipNotGiven;
    std::string result = nipNotGiven;
    std::string error = nipNotGiven;
};

class NipFileSection : public Section {
public:
    int parse(Node& group);
    std::unique_ptr<NipOutputSection> output;
    std::string message = nipNotGiven;
};

class NipSettingsSection : public Section {
public:
    // 1, or 0 when the group holds nothing.
    int parse(Node& group);
    std::string nestType = nipNotGiven;
    std::string language = nipNotGiven;
    std::unique_ptr<NipDirSection> directories;
    std::unique_ptr<NipFileSection> files;
};

// The first of the words that occurs anywhere in the key, as its index; -1 for none.
int nipMatchWord(std::string_view key, std::initializer_list<std::string_view> words);

} // namespace zorafit
