// The message-table inquiry and replacement calls.

#include "engine/api/zorafit.h"

#include "engine/api/nestCallFrame.h"

#include <cstring>
#include <string>

using namespace zorafit;

// An unknown number leaves both outputs untouched and still returns NRESULT_DONE, so the caller
// should preset them to notice a miss.
extern "C" int NInqMessage(int number, int* type, char* text)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        int foundType = 0;
        std::string found;
        bool hit = e.messages.lookup(number, &foundType, &found) == 1;
        if (hit) {
            if (type) *type = foundType;
            if (text) {
                // The caller's buffer must hold NMESSAGE_TEXT_SIZE bytes. Longer text is cut to
                // leave room for the closing zero.
                std::size_t n = std::min<std::size_t>(found.size(), NMESSAGE_TEXT_SIZE - 1);
                std::memcpy(text, found.data(), n);
                text[n] = '\0';
            }
        }
        // The caller's untouched buffers are not read back: they may hold anything.
        e.journal.call(e.state, "\nNInqMessage(%d, %d, %s);", number, foundType, found.c_str());
        return NRESULT_DONE;
    });
}

extern "C" int NSetMessageText(int number, int type, const char* text)
{
    return nestCallFrame(NRESULT_ERROR, [&](nestEngine& e) {
        // Messages can be replaced only in the open state, not inside a block.
        if (e.state != nestStateOpen)
            throw nestErrorPrmBuild(nestMsgMessageState, nestSeverity::fatal, nestOutput::hidden);
        // A null text changes nothing, yet the call succeeds.
        if (text) e.messages.set(number, type, text);
        return NRESULT_DONE;
    });
}
