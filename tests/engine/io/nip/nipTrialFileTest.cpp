// Trial request files read into their trials and written back as results files.

#include "engine/io/nip/nipTrialFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

using namespace zorafit;

namespace {

// Runs trial requests through the handler and compares the results text it gives back. resultsOf
// does a whole pass in memory, reading the request and then asking for the results, with a new
// handler each time so that no trial carries over. The last test does the same through files and
// the entry point, including a request file that does not exist.
std::string resultsOf(const std::string& request)
{
    UDTReqHandler handler;
    handler.readRequestText(request);
    return handler.resultsText();
}

TEST(NipTrialFile, RequestsAndTheirResults)
{
    struct row {
        const char* what;
        const char* request;
        const char* results;
    };
    // A trial appears in the results once its SECTION_ENDS has been read. In the row with trials 6
    // to 8, the P0 line comes before any trial and is dropped, 6 is still open when 7 begins, and
    // 8 is never ended, so only 7 is written. SECTION_BEGINS may be missing from the request but
    // is always written. Angles come out with six decimals, 45 as 45.000000, while a priority
    // stays 5.
    const row rows[] = {
        {"one part change", "UDT--TRIAL--1\nSECTION_BEGINS\nP1 OPT_PART_PRIORITY 5\nSECTION_ENDS\n",
         "UDT--TRIAL--1\nSECTION_BEGINS\nP1\t\tOPT_PART_PRIORITY\t\t\t\t5\nSECTION_ENDS\n"},
        {"a name from its mark on", "XUDT--TRIAL--2\nSECTION_ENDS\n", "UDT--TRIAL--2\nSECTION_BEGINS\nSECTION_ENDS\n"},
        {"targets holding END and BEGIN are parts",
         "UDT--TRIAL--3\nSECTION_BEGINS\nBENDER OPT_FIT_TYPE BEST\nBEGINNER OPT_STEP_ANGLE 45\nSECTION_ENDS\n",
         "UDT--TRIAL--3\nSECTION_BEGINS\nBENDER\t\tOPT_FIT_TYPE\t\t\t\tBEST\nBEGINNER\t\tOPT_STEP_ANGLE\t\t\t\t45."
         "000000\n"
         "SECTION_ENDS\n"},
        {"groups in their order, whatever the file's",
         "UDT--TRIAL--4\n\t\nS1 OPT_NEST_DIRN X\nJOB OPT_EXACT_NEST YES\nP1 OPT_PART_FREE_ROT NO\nSECTION_ENDS\n",
         "UDT--TRIAL--4\nSECTION_BEGINS\nP1\t\tOPT_PART_FREE_ROT\t\t\t\tNO\nS1\t\t\tOPT_NEST_DIRN\t\tX\n"
         "JOB\t\t\tOPT_EXACT_NEST\t\tYES\nSECTION_ENDS\n"},
        {"a key naming part of an option adds nothing",
         "UDT--TRIAL--5\nS1 OPT_NEST X\nP1 OPT_FIT\nP2 OPT_FIT_TYPE_MORE A\nSECTION_ENDS\n",
         "UDT--TRIAL--5\nSECTION_BEGINS\nSECTION_ENDS\n"},
        {"an unclosed trial and lines before any trial",
         "P0 OPT_FIT_TYPE A\nUDT--TRIAL--6\nP1 OPT_FIT_TYPE "
         "A\nUDT--TRIAL--7\nSECTION_ENDS\nSECTION_ENDS\nUDT--TRIAL--8\n",
         "UDT--TRIAL--7\nSECTION_BEGINS\nSECTION_ENDS\n"},
        {"an option holding the unset value writes no line",
         "UDT--TRIAL--10\nP1 OPT_FIT_TYPE $\nP2 OPT_PART_PRIORITY -9999\nSECTION_ENDS\n",
         "UDT--TRIAL--10\nSECTION_BEGINS\nSECTION_ENDS\n"},
        {"a number beyond a double's range is no number",
         "UDT--TRIAL--11\nP1 OPT_STEP_ANGLE 42222E22222\nSECTION_ENDS\n",
         "UDT--TRIAL--11\nSECTION_BEGINS\nP1\t\tOPT_STEP_ANGLE\t\t\t\t0.000000\nSECTION_ENDS\n"},
        {"lines after a trial's end still change it", "UDT--TRIAL--9\nSECTION_ENDS\nJ OPT_VORTAXEL_NEST YES\n",
         "UDT--TRIAL--9\nSECTION_BEGINS\nJ\t\t\tOPT_VORTAXEL_NEST\t\tYES\nSECTION_ENDS\n"},
    };
    for (const row& r : rows) EXPECT_EQ(resultsOf(r.request), r.results) << r.what;
}

TEST(NipTrialFile, ResultsReadBackAsTheSameTrials)
{
    // The lines for S, P and J are mixed, so the first pass may reorder them; the second must then
    // change nothing. An angle of 0.5 is written as 0.500000 and has to read back as the same
    // number.
    const std::string results =
        resultsOf("UDT--TRIAL--1\nSECTION_BEGINS\nS OPT_MULTI_CORNER_NEST YES\nP OPT_STEP_ANGLE 0.5\n"
                  "J OPT_PART_SEQ_TYPE SIZE\nP OPT_PART_COM_EDGE YES\nSECTION_ENDS\n");
    EXPECT_EQ(resultsOf(results), results);
}

TEST(NipTrialFile, FilesThroughTheEntryPoint)
{
    const auto folder = std::filesystem::temp_directory_path() /
                        ("nip-trial-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(folder);
    const auto request = folder / "request.txt", results = folder / "results.txt";
    // The unnamed stream closes at the end of this statement, so the request is complete on disk
    // before it is processed.
    std::ofstream(request) << "UDT--TRIAL--1\nSECTION_BEGINS\nP1 OPT_PART_PRIORITY 5\nSECTION_ENDS\n";
    EXPECT_EQ(nipProcessTrialFiles(request.string().c_str(), results.string().c_str()), 0);
    std::ifstream in(results);
    std::ostringstream text;
    text << in.rdbuf();
    // The expected text comes from the in-memory pass over the same change, which ties the file
    // route to the rows tested above.
    EXPECT_EQ(text.str(), resultsOf("UDT--TRIAL--1\nP1 OPT_PART_PRIORITY 5\nSECTION_ENDS\n"));
    // No trials: the results file is left as it was.
    std::filesystem::remove(results);
    // The results file was removed first, so finding none afterwards shows that a request without
    // trials writes nothing.
    nipProcessTrialFiles((folder / "missing.txt").string().c_str(), results.string().c_str());
    EXPECT_FALSE(std::filesystem::exists(results));
    UDTReqHandler handler;
    EXPECT_EQ(handler.readRequestFile((folder / "missing.txt").string()), 0);
    std::filesystem::remove_all(folder);
}

} // namespace
