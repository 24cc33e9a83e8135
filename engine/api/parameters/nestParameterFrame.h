#pragma once

// The frames of the parameter calls and of the inquiries: journal line, state test, the value rule.

#include "engine/base/nestParameters.h"
#include "engine/api/nestCallFrame.h"

namespace zorafit {

// The parameter block is open, else message 1002.
inline void prmNeedParameterBlock(const nestEngine& e)
{
    if (e.state != nestStateParameters)
        throw nestErrorPrmBuild(nestMsgParameterState, nestSeverity::fatal, nestOutput::hidden);
}

// An order is open, else message 16.
inline void nestNeedOrderForInquiry(const nestEngine& e)
{
    if (e.state != nestStateOrder)
        throw nestErrorGenBuild(nestMsgInquiryState, nestSeverity::fatal, nestOutput::hidden);
}

// A setter of the parameter block: "State" and its own line, the state test, then the store, whose
// answer is the result; -1 after a state error.
template <class Store, class... Args> int prmBlockSetter(const char* journalFormat, Store&& store, Args... args)
{
    return nestCallFrame(-1, [&](nestEngine& e) {
        e.journal.call(e.state, journalFormat, args...);
        prmNeedParameterBlock(e);
        return store();
    });
}

// An inquiry of the open order: the value goes out first, then "State" and the line with it;
// -1 after a state error, with no line and the variable untouched.
template <class T> int nestOrderInquiry(const char* journalFormat, T* out, T value)
{
    return nestCallFrame(-1, [&](nestEngine& e) {
        nestNeedOrderForInquiry(e);
        if (out) *out = value;
        e.journal.call(e.state, journalFormat, value);
        return 1;
    });
}

} // namespace zorafit
