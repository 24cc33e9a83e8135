#pragma once

#include "platform/CString.h"
#include "platform/Interaction.h"

#include <string>
#include <vector>

namespace tarnex::test {

// Answers as the headless interaction does and keeps the text of every message shown, as UTF-8.
class CMessageRecorder : public CHeadlessInteraction {
public:
    std::vector<std::string> texts;
    void ShowMessage(const CString& text, MessageKind) override { texts.push_back(text.ToUtf8()); }
};

} // namespace tarnex::test
