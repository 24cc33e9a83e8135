#pragma once

// Error records and reporting. Code that finds a problem either throws an error record of its
// area's class, which the called entry point catches and reports, or reports a warning on the
// spot. A fatal message (severity 3) always unwinds to the entry point: nothing is freed on the
// way while code above still uses it.

#include <array>
#include <exception>
#include <string>
#include <string_view>

#include "engine/base/nestTextFormat.h"

namespace zorafit {

inline constexpr int nestSeverityFatal = 3;
// Longest message text of a record, without the end mark.
inline constexpr std::size_t nestErrorTextLimit = 999;

class nestErrorRecord : public std::exception {
public:
    nestErrorRecord(int messageNumber, int outputMode, int severity, std::string_view text);

    int messageNumber;
    int outputMode; // 1 nothing is written; 2 and 3 the default handler writes it to the error file
    int severity;   // 1 and 2 warnings, 3 fatal

    const char* text() const { return text_.data(); }
    const char* what() const noexcept override { return text_.data(); }

private:
    std::array<char, nestErrorTextLimit + 1> text_{};
};

// One class per engine area, so that a record says where it came from.
class nestErrorGen final : public nestErrorRecord { using nestErrorRecord::nestErrorRecord; };
class nestErrorPrm final : public nestErrorRecord { using nestErrorRecord::nestErrorRecord; };
class nestErrorPrt final : public nestErrorRecord { using nestErrorRecord::nestErrorRecord; };
class nestErrorOrd final : public nestErrorRecord { using nestErrorRecord::nestErrorRecord; };
class nestErrorSht final : public nestErrorRecord { using nestErrorRecord::nestErrorRecord; };
class nestErrorSeq final : public nestErrorRecord { using nestErrorRecord::nestErrorRecord; };
class nestErrorDwg final : public nestErrorRecord { using nestErrorRecord::nestErrorRecord; };

// The catalogue text of the number filled with the arguments, cut to the record's text limit.
std::string nestFormatMessage(int messageNumber, std::span<const nestArg> args);

// Builds a record of the class: note the order, output mode before severity.
template <class Record, class... Args>
Record nestErrorBuild(int messageNumber, int outputMode, int severity, const Args&... args)
{
    const std::array<nestArg, sizeof...(Args)> list{nestArg(args)...};
    return Record(messageNumber, outputMode, severity, nestFormatMessage(messageNumber, list));
}

template <class... Args> nestErrorGen nestErrorGenBuild(int n, int mode, int severity, const Args&... args)
{
    return nestErrorBuild<nestErrorGen>(n, mode, severity, args...);
}
template <class... Args> nestErrorPrm nestErrorPrmBuild(int n, int mode, int severity, const Args&... args)
{
    return nestErrorBuild<nestErrorPrm>(n, mode, severity, args...);
}
template <class... Args> nestErrorPrt nestErrorPrtBuild(int n, int mode, int severity, const Args&... args)
{
    return nestErrorBuild<nestErrorPrt>(n, mode, severity, args...);
}
template <class... Args> nestErrorOrd nestErrorOrdBuild(int n, int mode, int severity, const Args&... args)
{
    return nestErrorBuild<nestErrorOrd>(n, mode, severity, args...);
}
template <class... Args> nestErrorSht nestErrorShtBuild(int n, int mode, int severity, const Args&... args)
{
    return nestErrorBuild<nestErrorSht>(n, mode, severity, args...);
}
template <class... Args> nestErrorSeq nestErrorSeqBuild(int n, int mode, int severity, const Args&... args)
{
    return nestErrorBuild<nestErrorSeq>(n, mode, severity, args...);
}
template <class... Args> nestErrorDwg nestErrorDwgBuild(int n, int mode, int severity, const Args&... args)
{
    return nestErrorBuild<nestErrorDwg>(n, mode, severity, args...);
}

// Hands a caught record of any class to the error callback; returns the callback's answer.
int nestErrorReport(const nestErrorRecord& record);

// Passes a report to the error callback through its journalled dispatcher.
int nestDispatchError(int messageNumber, int severity, int outputMode, const char* text);

// Reports a message without a record: note the order, severity before output mode. A warning
// goes to the error callback at once and the caller goes on; a fatal message is thrown as a
// nestErrorGen so that it unwinds to the entry point, which reports it.
template <class... Args> int nestReportMessage(int messageNumber, int severity, int outputMode, const Args&... args)
{
    if (severity == nestSeverityFatal) throw nestErrorGenBuild(messageNumber, outputMode, severity, args...);
    const std::array<nestArg, sizeof...(Args)> list{nestArg(args)...};
    return nestDispatchError(messageNumber, severity, outputMode, nestFormatMessage(messageNumber, list).c_str());
}

// Message 2001 with the source place, straight to the error callback with severity 4 and output
// mode 1, without the journal; 0 when no error callback is installed, else 1.
int nestInternalError(const char* sourcePath, int line, const char* expression);

} // namespace zorafit
