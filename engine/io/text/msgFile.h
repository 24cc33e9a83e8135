#pragma once

// The message file: per message number a type and one text per language; the texts of the
// selected language replace the catalogue's.

#include <functional>
#include <string>

#include "engine/base/nestCallbackTypes.h"

namespace zorafit {

class kwReader;

// The selected language (empty: none yet; a LANGUAGE group of a message file then sets it).
std::string& msgLanguage();

// Reads the file and installs its texts with NSetMessageText. A file that can't be opened is a
// warning (201); keyword errors are fatal reports with the file and line. Always 0.
int msgReadFile(const std::string& path, nestErrorCB report = nullptr);
// The same over a reader already opened on the text (tests and fuzzing).
int msgReadText(kwReader& reader);

// Every text of the file as it is read, in every language, with the identifier and type read
// before it; the LANGUAGE group selects a language as it does when the texts are installed.
void msgReadTexts(
    kwReader& reader,
    const std::function<void(int identifier, int type, const std::string& language, const std::string& text)>& each);

} // namespace zorafit
