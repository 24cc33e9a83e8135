/*
 * Runs the batch converter, the import model and the CAD document against small drawings on disk.
 * The batch tests write or copy drawings into a temporary folder, queue the answers to expected
 * questions, convert, then compare the result list, the part files in the output folder and the
 * questions that were asked. Answers have to be queued before the run, because the converter asks
 * while it works. Tests that need a DWG drawing to fail in a known way hold a guard that changes
 * the process environment for as long as it lives.
 */
#include "cad/CadBatch.h"
#include "cad/CadDocument.h"
#include "cad/CadImportModel.h"
#include "cad/DwgReader.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "part/PartServices.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "tests/support/TempFolder.h"
#include "platform/StatusCodes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

using namespace tarnex::cad;
using tarnex::JoinPath;

namespace {

// The DWG reader looked for in a folder without it, for as long as this lives; `message` is what
// a DWG drawing then says.
struct NoDwgReader {
    std::string message;
    NoDwgReader()
    {
        ::setenv("TARNEX_DWG_READER", "/nonexistent/dwg-reader", 1);
        // Taken only after the variable is set, so the text comes from a search that already sees
        // the nonexistent path. Tests compare against this text instead of repeating its wording.
        message = MissingDwgReader(FindDwgReader());
    }
    ~NoDwgReader() { ::unsetenv("TARNEX_DWG_READER"); }
    // A copy's destructor would unset the variable while the original guard is still in use, so
    // copying is ruled out.
    NoDwgReader(const NoDwgReader&) = delete;
    NoDwgReader& operator=(const NoDwgReader&) = delete;
};

// Alternating group codes and values: one circle on layer 0 with centre (1, 1) and radius 1. There
// is no HEADER section, so the drawing declares no unit.
const char* kCircleDxf = "0\nSECTION\n2\nENTITIES\n0\nCIRCLE\n8\n0\n10\n1\n20\n1\n40\n1\n0\nENDSEC\n0\nEOF\n";

// Answers the batch's questions in turn and keeps them.
struct CAnswers : tarnex::CHeadlessInteraction {
    // Used up from the front, one for each question. Once it is empty, the caller's fallback is
    // the answer.
    std::deque<bool> answers;
    std::vector<std::string> asked;
    bool AskYesNo(const CString& q, bool fallback) override
    {
        // Recorded before the queue is looked at, so a question without a queued answer still
        // counts and tests can check that nothing was asked.
        asked.push_back(q.ToUtf8());
        if (answers.empty())
            return fallback;
        const bool a = answers.front();
        answers.pop_front();
        return a;
    }
};

class BatchFolder : public ::testing::Test {
protected:
    CString Write(const char* name, const std::string& text)
    {
        const CString path = JoinPath(in, CString(name));
        // Binary mode keeps the bytes exactly as given, which the DWG stubs with zero bytes rely
        // on. The stream is a temporary, so the file is closed before the path is returned. An
        // existing file of that name is replaced.
        std::ofstream(tarnex::ToNative(path), std::ios::binary) << text;
        return path;
    }
    CString Copy(const char* from, const char* name)
    {
        const CString path = JoinPath(in, CString(name));
        // Without an overwrite option copy_file throws if the target exists, so a name can be
        // copied to only once in a test.
        std::filesystem::copy_file(std::filesystem::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "drawings" / from,
                                   tarnex::ToNative(path));
        return path;
    }
    bool Written(const char* name) const { return tarnex::FileExists(JoinPath(out, CString(name))); }
    std::vector<CadBatchResult> Run(const std::vector<CString>& files, const CadBatchProgress* progress = nullptr)
    {
        // The context only points at the fixture's answers, so what the batch asked can still be
        // read from them after this returns.
        CadConvertContext context;
        context.Interaction = &answers;
        context.Services = &tarnex::part::NeutralPartServices();
        return ConvertBatch(files, out, settings, {}, context, progress);
    }

    // Must stay the first member: the initialisers of the two folders below call temp.path(), and
    // members are built in order of declaration.
    tarnex::test::TempFolder temp{"tarnex-batch"};
    CString in = tarnex::FromNative(temp.path().string());
    CString out = [this] {
        std::filesystem::create_directory(temp.path() / "out");
        return tarnex::FromNative((temp.path() / "out").string());
    }();
    CadConvertSettings settings = [] {
        CadConvertSettings s{CLaserReg{}};
        s.FeatAvoid = 0;
        s.Units = 0;
        return s;
    }();
    CAnswers answers;
};

TEST_F(BatchFolder, ADxfAndAnIgesDrawingBecomeTwoPartsInTheFolder)
{
    const std::vector<CString> files{Write("a.dxf", kCircleDxf), Copy("plate-mm.igs", "b.igs")};
    const std::vector<CadBatchResult> results = Run(files);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[0].Status, tarnex::kStatusSuccess);
    EXPECT_EQ(results[1].Status, tarnex::kStatusSuccess);
    EXPECT_EQ(results[1].Output, JoinPath(out, CString(u"b.prt")));
    EXPECT_TRUE(Written("a.prt"));
    EXPECT_TRUE(Written("b.prt"));
    EXPECT_TRUE(answers.asked.empty());
}

TEST_F(BatchFolder, AFailedFileAsksOnceAndTheAnswerDecidesTheThird)
{
    for (const bool goOn : {true, false}) {
        // Both rounds share one output folder. Without emptying it, the c.prt from the round
        // answered yes would still be there when the round answered no expects none.
        std::filesystem::remove_all(tarnex::ToNative(out));
        std::filesystem::create_directory(tarnex::ToNative(out));
        answers.asked.clear();
        answers.answers = {goOn};
        // An empty drawing reads but has nothing to convert.
        const std::vector<CString> files{Write("a.dxf", kCircleDxf),
                                         Write("b.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n"),
                                         Write("c.dxf", kCircleDxf)};
        const std::vector<CadBatchResult> results = Run(files);
        ASSERT_EQ(answers.asked.size(), 1u);
        EXPECT_EQ(answers.asked[0],
                  "Cannot convert DXF file, no entities selected. \r\n " + files[1].ToUtf8() + " not converted");
        EXPECT_TRUE(Written("a.prt"));
        EXPECT_EQ(Written("c.prt"), goOn);
        // The failed file has a result of its own, so a refusal leaves two entries, a.dxf and
        // b.dxf, and c.dxf gets none.
        EXPECT_EQ(results.size(), goOn ? 3u : 2u);
    }
}

TEST_F(BatchFolder, AnUnreadableDrawingIsReportedInTheReadersWords)
{
    std::string truncated = kCircleDxf;
    // The text is 64 characters long, so 32 remain. The cut falls right after group code 8,
    // leaving the circle without its layer value and the section without an end.
    truncated.resize(truncated.size() / 2);
    const std::vector<CString> files{Write("a.dwg", std::string("AC1018") + std::string(64, '\0')),
                                     Write("b.dxf", truncated), Write("c.dxf", kCircleDxf)};
    // Two files fail and each one asks, so two yes answers are needed to reach the intact third
    // drawing.
    answers.answers = {true, true};
    const NoDwgReader none;
    const std::vector<CadBatchResult> results = Run(files);
    ASSERT_EQ(answers.asked.size(), 2u);
    EXPECT_EQ(answers.asked[0], none.message + " \r\n " + files[0].ToUtf8() + " not converted");
    EXPECT_EQ(answers.asked[1].find("Cannot convert DXF file, no entities selected."), std::string::npos)
        << "a damaged drawing is no drawing without entities: " << answers.asked[1];
    EXPECT_NE(answers.asked[1].find(files[1].ToUtf8() + " not converted"), std::string::npos);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_FALSE(results[1].ReadMessage.IsEmpty());
    EXPECT_EQ(results[2].Status, tarnex::kStatusSuccess);
}

TEST_F(BatchFolder, AStopEndsTheBatchAfterTheFileAtWork)
{
    std::vector<std::string> status;
    bool stop = false;
    CadBatchProgress progress;
    progress.Status = [&](const CString& text) {
        status.push_back(text.ToUtf8());
        stop = true; // asked while the first file is at work
    };
    // Reads the flag by reference at each call, so it sees the change made by the status callback
    // during the same run.
    progress.StopRequested = [&] { return stop; };
    const std::vector<CString> files{Write("a.dxf", kCircleDxf), Write("b.dxf", kCircleDxf)};
    const std::vector<CadBatchResult> results = Run(files, &progress);
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(Written("a.prt"));
    EXPECT_FALSE(Written("b.prt"));
    // The second file is not even announced: the stop is noticed before its status text would be
    // sent.
    ASSERT_EQ(status.size(), 1u);
    EXPECT_EQ(status[0], "Converting File : " + files[0].ToUtf8());
}

TEST(CadImportModel, FiltersExtensionsAndTheLastType)
{
    // The filter number and the remembered type are not the same: filter 3 gives the extension igs
    // but type 1, and only filter 2 gives type 2.
    struct Case {
        int filter;
        const char* extension;
        int lastType;
    } cases[] = {{1, "dxf", 1}, {2, "dwg", 2}, {3, "igs", 1}, {4, "", 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(CCadImportModel::DefaultExtension(c.filter).ToUtf8(), c.extension);
        EXPECT_EQ(CCadImportModel::LastCadTypeForChange(c.filter), c.lastType);
    }
    EXPECT_EQ(CCadImportModel::StartFilter(0), 1);
    EXPECT_EQ(CCadImportModel::StartFilter(3), 3);
    using R = CCadImportModel::Reader;
    // The extension is matched whatever its case, and DWG shares the DXF reader. The longer .iges
    // is not accepted, nor is a bare name without a dot.
    EXPECT_EQ(CCadImportModel::PreviewReader(CString(u"/a/PLATE.IGS")), R::iges);
    EXPECT_EQ(CCadImportModel::PreviewReader(CString(u"/a/b.Dwg")), R::dxf);
    EXPECT_EQ(CCadImportModel::PreviewReader(CString(u"/a/b.iges")), R::none);
    EXPECT_EQ(CCadImportModel::PreviewReader(CString(u"dxf")), R::none);
}

TEST(CadImportModel, ThePreviewShowsTheDrawingsOwnUnitAndNothingForOtherFiles)
{
    const std::filesystem::path data = std::filesystem::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "drawings";
    CCadFile drawing;
    const CadReadOptions options;
    ASSERT_TRUE(CCadImportModel::ReadPreview(drawing, CString((data / "plate-mm.igs").string()), options, true));
    const CString size = CCadImportModel::SizeText(drawing, true);
    EXPECT_NE(size.ToUtf8().find(" mm. x "), std::string::npos) << size.ToUtf8();
    // Uses the object that still holds the plate on purpose: a refused file has to clear the
    // earlier drawing, or the preview would go on showing it.
    EXPECT_FALSE(CCadImportModel::ReadPreview(drawing, CString((data / "make-drawings.py").string()), options, true));
    EXPECT_TRUE(drawing.Entities.IsEmpty());
    EXPECT_TRUE(CCadImportModel::SizeText(drawing, false).IsEmpty());
    EXPECT_FALSE(CCadImportModel::ReadPreview(drawing, CString((data / "missing.dxf").string()), options, true));
}

TEST(CadImportModel, OkKeepsThePreviewTheFilterAndTheFolder)
{
    CLaserReg settings;
    CConfigData config;
    // The folder is taken from the first file, trailing separator included; the second file's
    // folder is not kept. The filter number 3 is stored as it is.
    CCadImportModel::Remember(settings, config, true, 3, {CString(u"/drawings/in/a.dxf"), CString(u"/x/b.dxf")});
    EXPECT_EQ(settings.PartPreviewFlag, 1);
    EXPECT_EQ(settings.LastCadType, 3);
    EXPECT_EQ(settings.CadFilePath.ToUtf8(), "/drawings/in/");
}

TEST(CadDocument, AFailedReadSaysWhyAndLeavesNothing)
{
    tarnex::test::TempFolder temp{"tarnex-cad-document"};
    const std::filesystem::path dir = temp.path();
    // Ends after group code 10, so the line's first coordinate has a code but no value.
    std::ofstream(dir / "bad.dxf") << "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n";
    std::ofstream(dir / "old.dwg", std::ios::binary) << "AC1015" << std::string(32, '\0');
    std::ofstream(dir / "bad.igs") << "not an IGES file\n";
    // Without the DWG reader a DWG drawing says what to install, once.
    const NoDwgReader none;
    EXPECT_NE(none.message.find("npm package @mlightcad/libredwg-web is not installed"), std::string::npos);
    EXPECT_NE(none.message.find("tools/install-deps.sh"), std::string::npos);
    struct Case {
        int templateId;
        const char* file;
        int status;
        std::vector<std::string> messages;
    } cases[] = {
        {kDwgTemplateId, "old.dwg", 130, {none.message}},
        {kIgesTemplateId, "missing.igs", 207, {"Unable to Open the specified file, try again!"}},
    };
    for (const Case& c : cases) {
        CCadDocument doc(c.templateId, {}, 1);
        EXPECT_EQ(doc.Load(CString((dir / c.file).string())), c.status) << c.file;
        std::vector<std::string> messages;
        for (const CString& m : doc.LoadMessages())
            messages.push_back(m.ToUtf8());
        // Compares the whole list, so a message reported twice fails as surely as a wrong one.
        EXPECT_EQ(messages, c.messages) << c.file;
        EXPECT_TRUE(doc.Path().IsEmpty());
    }
    CCadDocument dxf(kDxfTemplateId, {}, 1);
    EXPECT_EQ(dxf.Load(CString((dir / "bad.dxf").string())), 130);
    ASSERT_FALSE(dxf.LoadMessages().empty());
    // Only the last message is fixed here, which leaves room for more detailed ones before it.
    EXPECT_EQ(dxf.LoadMessages().back().ToUtf8(), "File is not a valid DXF file.");
    EXPECT_TRUE(dxf.Drawing().Entities.IsEmpty());
    CCadDocument iges(kIgesTemplateId, {}, 1);
    const int status = iges.Load(CString((dir / "bad.igs").string()));
    // Any status from 165 to 170 is accepted, so the test does not depend on which check rejects
    // the text first.
    EXPECT_GE(status, 165);
    EXPECT_LE(status, 170);
    EXPECT_EQ(iges.LoadMessages().size(), 1u);

    // A drawing that reads opens unmodified, and is never written.
    const std::filesystem::path flange =
        std::filesystem::path(TARNEX_TEST_DATA) / ".." / ".." / "data" / "drawings" / "flange-mm.dxf";
    CCadDocument good(kDxfTemplateId, {}, 1);
    ASSERT_EQ(good.Load(CString(flange.string())), tarnex::kStatusSuccess);
    EXPECT_FALSE(good.IsModified());
    EXPECT_FALSE(good.CanSave());
    EXPECT_NE(good.Save(good.Path()), tarnex::kStatusSuccess);
    EXPECT_EQ(good.MailFiles(), std::vector<CString>{good.Path()});
    double w = 0, h = 0;
    good.Extents(w, h, false);
    double wi = 0, hi = 0;
    good.Extents(wi, hi, true);
    // The flag asks for inches. A drawing already in inches must return the same width, and one in
    // millimetres is divided by 25.4, so 254 would become 10.
    EXPECT_NEAR(wi, good.Drawing().Inch ? w : w / 25.4, 1e-12);
}

} // namespace
