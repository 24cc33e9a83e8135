#pragma once

// Error records and reporting. Code that finds a problem either throws an error record of its
// area's class, which the called entry point catches and reports, or reports a warning on the
// spot. A fatal message always unwinds to the entry point: nothing is freed on the way while
// code above still uses it. Message ids are named in nestMessageIds.h.

#include <array>
#include <exception>
#include <string>
#include <string_view>

#include "engine/base/nestMessageIds.h"
#include "engine/base/nestTextFormat.h"

namespace zorafit {

// How grave a report is. The caller's error callback receives the number; the default handler
// takes error and warning as warnings and closes the engine after anything else.
enum class nestSeverity {
    error = 1,    // a step failed and the engine goes on without it
    warning = 2,  // a value was changed or an option ignored, and the engine goes on
    fatal = 3,    // the entry point stops: always unwinds to it
    internal = 4, // an internal check failed (nestInternalError)
};

// Where a report is meant to go. The caller's error callback receives the number; the default
// handler writes logged and shown reports to the error file alike, and nothing of hidden ones.
enum class nestOutput {
    hidden = 1, // nothing is written
    logged = 2, // written to the error file
    shown = 3,  // written to the error file and meant for the user's eyes
};

// The numbers the caller's callbacks receive.
constexpr int nestCallbackValue(nestSeverity severity) { return static_cast<int>(severity); }
constexpr int nestCallbackValue(nestOutput output) { return static_cast<int>(output); }
// Longest message text of a record, without the end mark.
inline constexpr std::size_t nestErrorTextLimit = 999;

class nestErrorRecord : public std::exception {
public:
    nestErrorRecord(int messageNumber, nestSeverity severity, nestOutput outputMode, std::string_view text);

    int messageNumber;
    nestOutput outputMode;
    nestSeverity severity;

    const char* text() const { return text_.data(); }
    const char* what() const noexcept override { return text_.data(); }

private:
    std::array<char, nestErrorTextLimit + 1> text_{};
};

// One class per engine area, so that a record says where it came from.
class nestErrorGen final : public nestErrorRecord {
    using nestErrorRecord::nestErrorRecord;
};
class nestErrorPrm final : public nestErrorRecord {
    using nestErrorRecord::nestErrorRecord;
};
class nestErrorPrt final : public nestErrorRecord {
    using nestErrorRecord::nestErrorRecord;
};
class nestErrorOrd final : public nestErrorRecord {
    using nestErrorRecord::nestErrorRecord;
};
class nestErrorSht final : public nestErrorRecord {
    using nestErrorRecord::nestErrorRecord;
};
class nestErrorSeq final : public nestErrorRecord {
    using nestErrorRecord::nestErrorRecord;
};
class nestErrorDwg final : public nestErrorRecord {
    using nestErrorRecord::nestErrorRecord;
};

// The catalogue text of the number filled with the arguments, cut to the record's text limit.
std::string nestFormatMessage(int messageNumber, std::span<const nestArg> args);

// Builds a record of the class.
template <class Record, class... Args>
Record nestErrorBuild(int messageNumber, nestSeverity severity, nestOutput outputMode, const Args&... args)
{
    const std::array<nestArg, sizeof...(Args)> list{nestArg(args)...};
    return Record(messageNumber, severity, outputMode, nestFormatMessage(messageNumber, list));
}

template <class... Args>
nestErrorGen nestErrorGenBuild(int n, nestSeverity severity, nestOutput output, const Args&... args)
{
    return nestErrorBuild<nestErrorGen>(n, severity, output, args...);
}
template <class... Args>
nestErrorPrm nestErrorPrmBuild(int n, nestSeverity severity, nestOutput output, const Args&... args)
{
    return nestErrorBuild<nestErrorPrm>(n, severity, output, args...);
}
template <class... Args>
nestErrorPrt nestErrorPrtBuild(int n, nestSeverity severity, nestOutput output, const Args&... args)
{
    return nestErrorBuild<nestErrorPrt>(n, severity, output, args...);
}
template <class... Args>
nestErrorOrd nestErrorOrdBuild(int n, nestSeverity severity, nestOutput output, const Args&... args)
{
    return nestErrorBuild<nestErrorOrd>(n, severity, output, args...);
}
template <class... Args>
nestErrorSht nestErrorShtBuild(int n, nestSeverity severity, nestOutput output, const Args&... args)
{
    return nestErrorBuild<nestErrorSht>(n, severity, output, args...);
}
template <class... Args>
nestErrorSeq nestErrorSeqBuild(int n, nestSeverity severity, nestOutput output, const Args&... args)
{
    return nestErrorBuild<nestErrorSeq>(n, severity, output, args...);
}
template <class... Args>
nestErrorDwg nestErrorDwgBuild(int n, nestSeverity severity, nestOutput output, const Args&... args)
{
    return nestErrorBuild<nestErrorDwg>(n, severity, output, args...);
}

// Hands a caught record of any class to the error callback; returns the callback's answer.
int nestErrorReport(const nestErrorRecord& record);

// Passes a report whose text is made to the error callback through its journalled dispatcher,
// without unwinding.
int nestDispatchError(int messageNumber, nestSeverity severity, nestOutput outputMode, const char* text);

// Reports a message without a record. Anything short of fatal goes to the error callback at once
// and the caller goes on; a fatal message is thrown as a nestErrorGen so that it unwinds to the
// entry point, which reports it.
template <class... Args>
int nestReportMessage(int messageNumber, nestSeverity severity, nestOutput outputMode, const Args&... args)
{
    if (severity == nestSeverity::fatal) throw nestErrorGenBuild(messageNumber, severity, outputMode, args...);
    const std::array<nestArg, sizeof...(Args)> list{nestArg(args)...};
    return nestDispatchError(messageNumber, severity, outputMode, nestFormatMessage(messageNumber, list).c_str());
}

// Message 2001 with the source place, straight to the error callback as an internal error,
// hidden, without the journal; 0 when no error callback is installed, else 1.
int nestInternalError(const char* sourcePath, int line, const char* expression);

} // namespace zorafit
