/*
 * Turns message numbers and arguments into text of limited length and sends reports to the current
 * engine's error callback. Ordinary reports go through the journaling dispatcher, while internal
 * errors call the slot directly and leave no journal line of that call.
 */
#include "engine/base/nestError.h"

#include "engine/base/nestCallbacks.h"
#include "engine/base/nestEngine.h"
#include "engine/base/nestMessageCatalogue.h"

#include <algorithm>
#include <cstring>

namespace zorafit {

nestErrorRecord::nestErrorRecord(int number, nestSeverity sev, nestOutput mode, std::string_view text)
    : messageNumber(number), outputMode(mode), severity(sev)
{
    // Longer text is cut at nestErrorTextLimit; the terminator can then land at that very index,
    // so text_ needs one element more than the limit.
    std::size_t n = std::min(text.size(), nestErrorTextLimit);
    std::memcpy(text_.data(), text.data(), n);
    text_[n] = '\0';
}

std::string nestFormatMessage(int messageNumber, std::span<const nestArg> args)
{
    return nestFormatText(nestMessageFormat(messageNumber).text, args, nestErrorTextLimit);
}

int nestErrorReport(const nestErrorRecord& record)
{
    return nestDispatchError(record.messageNumber, record.severity, record.outputMode, record.text());
}

int nestDispatchError(int messageNumber, nestSeverity severity, nestOutput outputMode, const char* text)
{
    return nsIOCallShowErrorCB(messageNumber, nestCallbackValue(severity), nestCallbackValue(outputMode), text);
}

int nestInternalError(const char* sourcePath, int line, const char* expression)
{
    nestEngine& e = nestCurrentEngine();
    // With no callback nothing is formatted and the answer is 0; 1 means the callback was called,
    // whatever it answered.
    if (!e.callbacks.error) return 0;
    const std::array<nestArg, 3> args{nestArg(sourcePath), nestArg(line), nestArg(expression)};
    std::string text = e.messages.format(nestMsgInternalError, args);
    e.callbacks.error(nestMsgInternalError, nestCallbackValue(nestSeverity::internal),
                      nestCallbackValue(nestOutput::hidden), text.c_str());
    return 1;
}

} // namespace zorafit
