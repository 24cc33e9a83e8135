/*
 * Writes parameter sheets to PDF files in a temporary folder and judges them from outside, by
 * running qpdf, pdfinfo and pdftotext and reading their output. The fixture builds entries, turns
 * them into cells and hands them to the writer with two recorders: one list takes messages, the
 * other the questions put to the callback, which gives a fixed answer. The command-line tools must
 * be on the path. A separate table test covers the single-byte text encoding.
 */
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/ProcParmEntry.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "process/editor/DefaultParamsPdf.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

using namespace tarnex;
using namespace tarnex::process;
namespace fs = std::filesystem;

namespace {

std::string Output(const std::string& command, int* status = nullptr)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        // pclose waits for the command and returns its wait status, so callers compare it with 0
        // alone. When popen fails the status stays untouched, which is why the caller starts it at
        // -1.
        const int rc = pclose(pipe);
        if (status)
            *status = rc;
    }
    return out;
}

int Pages(const std::string& info)
{
    // The 6 skips the label itself and atoi skips the blanks behind it. Without the label the
    // result is -1, which no page count equals.
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

class DefaultParamsPdf : public ::testing::Test {
protected:
    // Entries add up over calls within one test: Cells(0) followed by Cells(1) gives one entry.
    // The list holds plain pointers, which stay valid while the owning vector grows because each
    // entry is allocated on its own.
    CPartPropsCells Cells(int count)
    {
        for (int i = 0; i < count; ++i) {
            owned.push_back(std::make_unique<CProcParmEntry>(CLaserReg{}));
            owned.back()->Material = CString::Formatted(u"Mild %i", i);
            list.push_back(owned.back().get());
        }
        return BuildPartPropsCells(list, CConfigData(), true);
    }
    PdfResult Write(const CPartPropsCells& cells, const fs::path& path, bool answer = false)
    {
        return WriteDefaultParamsPdf(cells, u"Sample", FromNative((temp / "logo.png").string()),
                                     FromNative(path.string()), ui, [&](const CString& q) {
                                         questions.push_back(q);
                                         return answer;
                                     });
    }

    test::TempFolder temp{"tarnex-defaultpdf"};
    std::vector<std::unique_ptr<CProcParmEntry>> owned;
    std::vector<CProcParmEntry*> list;
    std::vector<CString> messages, questions;
    // The callback writes to the message list through this, so the list is declared first and
    // outlives the interaction.
    CHeadlessInteraction ui{[this](const CString& kind, const CString& text) { messages.push_back(kind + text); }};
};

TEST_F(DefaultParamsPdf, SeventyEntriesMakeThreeCheckedPagesWithoutALogo)
{
    const fs::path pdf = temp / DefaultParamsPdfName(u"Sample").ToUtf8();
    EXPECT_EQ(pdf.filename(), "DefaultParametersSample.pdf");
    ASSERT_EQ(Write(Cells(70), pdf), PdfResult::Saved);
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(questions.empty());
    int status = -1;
    Output("qpdf --check '" + pdf.string() + "' 2>&1", &status);
    EXPECT_EQ(status, 0);
    const std::string info = Output("pdfinfo '" + pdf.string() + "'");
    EXPECT_EQ(Pages(info), 3) << info;
    const std::string text = Output("pdftotext -layout '" + pdf.string() + "' -");
    for (const char* expected : {"Default Parameters Sample", "Page 3", "Process", "Exact Stop", "Antidive Disabled",
                                 "Layers", "Mild 69", "90\u00b0"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text.substr(0, 3000);
    // C2 B0 is the degree sign in UTF-8; those bytes written as single-byte characters would come
    // back as two characters in front of the reader.
    EXPECT_EQ(text.find("\u00c2\u00b0"), std::string::npos);
    EXPECT_FALSE(fs::exists(pdf.string() + ".part"));
}

TEST_F(DefaultParamsPdf, ATargetThatCannotBeWrittenAsksAgainUntilCancelled)
{
    const fs::path target = temp / "taken.pdf";
    // A directory under the target's name blocks the write whatever rights the user running the
    // test has.
    fs::create_directories(target);
    EXPECT_EQ(Write(Cells(2), target, false), PdfResult::Cancelled);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].Find(u"Unable to save the PDF file ["), -1);
    EXPECT_TRUE(fs::is_directory(target));
    EXPECT_TRUE(fs::is_empty(target));
    EXPECT_FALSE(fs::exists(target.string() + ".part"));
}

TEST_F(DefaultParamsPdf, NoEntriesStillSaveAndADamagedLogoIsLeftOut)
{
    {
        // The unnamed stream closes at the end of this statement, so the bytes are in the file
        // before the writer looks for the logo.
        std::ofstream(temp / "logo.png") << "not a png";
    }
    const fs::path pdf = temp / "empty.pdf";
    ASSERT_EQ(Write(Cells(0), pdf), PdfResult::Saved);
    EXPECT_TRUE(messages.empty());
    const fs::path one = temp / "one.pdf";
    ASSERT_EQ(Write(Cells(1), one), PdfResult::Saved);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Pages(Output("pdfinfo '" + one.string() + "'")), 1);
}

TEST(Iso8859_13, CharactersItLacksBecomeQuestionMarks)
{
    struct Case {
        const char16_t* text;
        const char* bytes;
    } cases[] = {{u"45\u00b0", "45\xb0"}, {u"\u0105\u017e", "\xe0\xfe"}, {u"\u20ac\u00e8", "??"}, {u"A-z", "A-z"}};
    for (const Case& c : cases)
        EXPECT_EQ(EncodeIso8859_13(c.text), std::string(c.bytes));
}

} // namespace
