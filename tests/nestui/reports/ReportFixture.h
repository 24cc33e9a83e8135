/*
 * Supplies report tests with a ready-made nest and in-memory fakes for what the report writer asks
 * of its surroundings. Constructing a Sample sets the configuration, links its members by pointer
 * into the two service structs and then builds the nest. A test adjusts the public members, passes
 * `services` to CNestReport and examines the written files or what the fakes recorded. Expected
 * values in the tests are computed from the numbers here, so changing one number can alter several
 * expected texts.
 */
#pragma once

// A small nest for the reports: five parts (a 100-character name, names with a comma, a double
// quote and "ä", one part that is not loaded), a layout of one copy, one of three copies, one
// numbered 4 after a missing 3, clamp zones on the sheet and five process libraries.

#include "../../part/FakeServices.h"
#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "nest/Nest.h"
#include "nest/NestModel.h"
#include "nest/NestServices.h"
#include "nestui/reports/NestReport.h"
#include "part/Part.h"
#include "platform/FileIO.h"
#include "platform/Interaction.h"
#include "platform/Path.h"
#include "process/library/CutProcess.h"
#include "tests/support/ShellCommand.h"
#include "tests/support/TempFolder.h"

#include <map>
#include <memory>
#include <string>

namespace reporttest {

using tarnex::test::Quoted;
using tarnex::test::RunCommand;

class RecordingInteraction : public tarnex::CHeadlessInteraction {
public:
    // The callback captures `this`, so the object must stay where it was constructed. Kinds other
    // than "MessageBox" are dropped, which lets a test take an empty `messages` as no message box
    // shown.
    RecordingInteraction()
        : tarnex::CHeadlessInteraction([this](const CString& kind, const CString& text) {
              if (kind == CString(u"MessageBox"))
                  messages.push_back(text);
          })
    {}
    std::vector<CString> messages;
};

// A test fills `open` beforehand. Closing moves an entry from there to `closed`, while reopening
// is only noted and does not put the path back into `open`.
class FakeDocuments : public tarnex::reports::IReportDocuments {
public:
    std::vector<CString> open, closed, reopened;
    bool CloseDocument(const CString& path) override
    {
        for (auto it = open.begin(); it != open.end(); ++it)
            if (it->EqualsNoCase(path)) {
                // Copied before the erase, which invalidates the iterator. The recorded spelling
                // is that of the open entry, which may differ in case from `path`.
                closed.push_back(*it);
                open.erase(it);
                return true;
            }
        return false;
    }
    void OpenDocument(const CString& path) override { reopened.push_back(path); }
};

class FakeRunTimes : public tarnex::reports::IPartRunTimes {
public:
    // Seconds for one part, keyed by its full file name with exact case. A part without an entry
    // gets 0.0.
    std::map<std::u16string, double> times;
    double RunTimePerPart(const CPart& part) const override
    {
        auto it = times.find(part.FileName.Str());
        return it == times.end() ? 0.0 : it->second;
    }
};

inline const CString kLongName = CString(u"/jobs/") + CString(u'L', 90) + CString(u"tail"); // 100 characters
inline const CString kComma = u"/jobs/plate,a.prt";
inline const CString kQuote = u"/jobs/say \"hi\".prt";
inline const CString kUmlaut = u"/jobs/Träger.prt";
// AddPart compares names with this constant to decide which part stays unloaded.
inline const CString kMissing = u"/jobs/missing.prt";

// The service structs hold addresses of members, so a Sample must not be copied or moved. `nest`
// is declared last and is therefore destroyed first, while the services it was built with still
// exist.
struct Sample {
    CConfigData config;
    CLaserReg settings;
    tarnex::part::CPartServices partServices;
    FakeMachine machine{&partServices};
    FakeSettings partSettings{&partServices};
    tarnex::nest::CNestServices nestServices;
    RecordingInteraction interaction;
    FakeDocuments documents;
    FakeRunTimes runTimes;
    tarnex::reports::CNestReportServices services;
    tarnex::test::TempFolder folder{"tarnex-report"};
    std::unique_ptr<CNest> nest;

    Sample()
    {
        config.SetDefaults();
        config.Name = u"Sample Laser";
        // Style 1 writes job1.rpt; the PDF tests switch to 4 before writing.
        config.ReportStyle = 1;
        config.ReportSheetList = config.ReportClampZones = config.ReportPartQuantities = 1;
        config.ReportQuantitiesPerSheet = config.ReportPartExtents = config.ReportRunTimes = 1;
        config.ReportWeights = config.ReportLibraryNames = 1;
        config.ReportUserLineOn[0] = config.ReportUserLineOn[2] = 1;
        config.ReportUserLine[0] = u"Checked by:";
        config.ReportUserLine[2] = u"Shift: night";
        config.ReportSheetLineOn[1] = 1;
        config.ReportSheetLine[1] = u"Sign here ____";
        // The PDF test's total of 00:57:37 fits 30 s for each of the five sheet copies: the
        // layouts run 300.6 + 3 x 601.2 + 1202.4 = 3306.6 s, and 150 s more make 3456.6 s.
        config.PalletExchangeTime = 30000;
        settings.SetupLines[0] = u"Deburr:";
        settings.SetupLines[1] = CString();
        settings.SetupLines[2] = u"Bend:";
        // Weight per unit of area for the nest's material, so the key must equal nest->Material.
        // Four of kUmlaut with area 20 give 4 x 20 x 0.25 = 20.00 lb.
        machine.weights["MS 0.125"] = 0.25;
        partSettings.values["Setup Line 1"] = "Deburr:";
        partSettings.values["Setup Line 2"] = "";
        nestServices.Config = &config;
        nestServices.Settings = &settings;
        nestServices.PartServices = &partServices;
        services.Config = &config;
        services.Settings = &settings;
        services.Interaction = &interaction;
        services.Documents = &documents;
        services.RunTimes = &runTimes;
        // A fixed clock keeps the report's date and time predictable. Months count from 0 and
        // years from 1900, so this is March 7, 2026, a Saturday, at 02:05:09 PM.
        services.Now = [] {
            std::tm t{};
            t.tm_year = 2026 - 1900;
            t.tm_mon = 2;
            t.tm_mday = 7;
            t.tm_wday = 6;
            t.tm_hour = 14;
            t.tm_min = 5;
            t.tm_sec = 9;
            return t;
        };
        // Comes last because it uses nestServices and the folder set up before it.
        BuildNest();
    }

    CString Path(const std::string& name) const { return CString((folder / name).string()); }

    // Adds the list entry with its quantities and, except for kMissing, a loaded part of the same
    // name whose extents start at the origin. Needs `nest` to exist; a repeated name is not
    // checked.
    void AddPart(const CString& name, int quantity, int filler, const CString& order, double area, float x, float y)
    {
        auto entry = std::make_unique<CPartEntry>();
        entry->Name = name;
        entry->Quantity = quantity;
        entry->Filler = filler;
        entry->Order = order;
        entry->ID = u"1";
        nest->PartList.AddTail(std::move(entry));
        if (name == kMissing)
            return;
        auto part = std::make_unique<CPart>(partServices);
        part->FileName = name;
        part->Area = area;
        part->SizeX = x;
        part->SizeY = y;
        part->MinX = 0, part->MinY = 0, part->MaxX = x, part->MaxY = y;
        nest->LoadedParts.AddTail(std::move(part));
    }

    // Appends one list of `count` default instances to the layout. It does not touch the part
    // list, so the caller keeps names and quantities in agreement.
    static void Place(CNestLayout& layout, const CString& part, const CString& order, int count, int subroutine = -1)
    {
        auto list = std::make_unique<CInstanceList>();
        list->Part = part;
        list->Order = order;
        list->RunInt3 = subroutine;
        for (int i = 0; i < count; ++i)
            list->Instances.AddTail(std::make_unique<CPartInstance>());
        layout.InstanceLists.AddTail(std::move(list));
    }

    // The figures grow with `num` to tell layouts apart, and they are for one copy. PartArea gives
    // 40, 80 and 160; with 1, 3 and 1 copies that is 440, or 110.00 lb. at 0.25.
    CNestLayout& AddLayout(const CString& sheet, int num, int copies, double util)
    {
        auto layout = std::make_unique<CNestLayout>();
        layout->Sheet = sheet;
        layout->Num = num;
        layout->Copies = copies;
        layout->Utilization = util;
        layout->SheetArea = 96.0 * 48.0;
        layout->CutArea = layout->SheetArea * (util + 2) / 100;
        layout->RectArea = layout->SheetArea * (util + 5) / 100;
        layout->PartArea = 40.0 * num;
        layout->RapidDistance = 123.45 * num;
        layout->CutDistance = 456.78 * num;
        layout->RunTime = 300.6 * num;
        // Taken before the move empties `layout`. The reference stays valid as long as the nest
        // keeps the layout.
        CNestLayout& ref = *layout;
        nest->LayoutList.AddTail(std::move(layout));
        return ref;
    }

    void BuildNest()
    {
        nest = std::make_unique<CNest>(nestServices);
        nest->Material = u"MS 0.125";
        nest->FilePath = Path("job1.nst");
        AddPart(kUmlaut, 4, 0, u"A-7", 20, 10, 6);
        AddPart(kComma, 2, 1, CString(), 8, 4.5f, 2.25f);
        AddPart(kQuote, 3, 0, CString(), 2, 2, 1);
        AddPart(kLongName, 1, 0, CString(), 12, 3, 4);
        AddPart(kMissing, 1, 0, CString(), 0, 0, 0);
        nest->FindPart(kUmlaut)->SetupLines[0] = u"both sides";
        nest->FindPart(kComma)->SetupLines[1] = u"unlabelled note";
        // Shown as 1 min. 35 sec.; four parts take 381.6 s, shown as 6 min. 22 sec.
        runTimes.times[kUmlaut.Str()] = 95.4;
        runTimes.times[kComma.Str()] = 30;
        runTimes.times[kQuote.Str()] = 12;
        runTimes.times[kLongName.Str()] = 20;

        auto sheet = nest->NewSheetEntry();
        sheet->Name = u"96.000 in. x 48.000 in.[1]";
        sheet->Grain = 0;
        sheet->ClampsEnabled = 1;
        // Two zones with unused ones between them, 4.5 and 4.25 wide.
        sheet->ClampZones[3].Enabled = 1;
        sheet->ClampZones[3].XMin = 10, sheet->ClampZones[3].XMax = 14.5f, sheet->ClampZones[3].YMax = 2;
        sheet->ClampZones[9].Enabled = 1;
        sheet->ClampZones[9].XMin = 40, sheet->ClampZones[9].XMax = 44.25f, sheet->ClampZones[9].YMax = 2;
        nest->SheetList.AddTail(std::move(sheet));

        // Copies multiply what is placed: kUmlaut comes to 1 + 3 x 1 = 4, its required quantity,
        // and kQuote to 3 + 1 = 4 against 3 required. kMissing is never placed and stays short.
        CNestLayout& first = AddLayout(u"96.000 in. x 48.000 in.[1]", 1, 1, 61.254);
        Place(first, kUmlaut, u"A-7", 1, 12);
        Place(first, kComma, CString(), 2);
        Place(first, kLongName, CString(), 1);
        CNestLayout& second = AddLayout(u"96.000 in. x 48.000 in.[1]", 2, 3, 40.5);
        Place(second, kUmlaut, u"A-7", 1);
        Place(second, kQuote, CString(), 1);
        // Numbered 4 with no 3: counted in the totals, but the sheet sections stop before it.
        CNestLayout& late = AddLayout(u"Remnant \"R,7\"", 4, 1, 20);
        Place(late, kQuote, CString(), 1);

        for (int i = 0; i < 6; ++i) {
            auto process = std::make_shared<CCutProcess>(config);
            process->hasLibrary = 1;
            process->libraryName = CString::Formatted(u"MS-%i.lib", i + 1);
            // Fills slots 0, 2, 4, 6, 8 and 10 and leaves the odd ones alone, so the libraries are
            // not in adjacent slots.
            nest->ProcessSlots[size_t(i * 2)] = process;
        }
    }

    // The read result is not passed on, so a caller has to check the returned text itself.
    std::string Read(const CString& path) const
    {
        std::string bytes;
        tarnex::ReadFileBytes(path.ToUtf8(), bytes);
        return bytes;
    }
};

} // namespace reporttest
