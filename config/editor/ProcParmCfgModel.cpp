/*
 * Holds an editable copy of the process parameter settings and serves it as form rows, grid cells
 * and messages. LoadFromConfig fills the members, rows and cell methods edit them, and
 * StoreToConfig writes them back; until then edits stay here, except that a fiber parameter file
 * goes straight into the editor's working copy. The machine type, asked from the editor whenever
 * it is needed, gives the mode, and the mode decides what grid columns 4 and 5 mean, so headers,
 * display and storing must agree on it. Indexes passed in are positions in Entries, not places in
 * a sorted view.
 */
#include "config/editor/ProcParmCfgModel.h"

#include "platform/Interaction.h"
#include "platform/Numbers.h"
#include "platform/Path.h"
#include "platform/SharedTextIds.h"
#include "platform/StatusCodes.h"
#include "platform/StringTable.h"
#include "process/records/RVIParameters.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <system_error>

namespace tarnex::config {

namespace {

// Pounds per square inch to grams per square millimetre.
constexpr double kWeightToMetric = 0.70306;
// Control ids of the name fields in process order. They have gaps, so a loop must index this table
// instead of counting up from the first id.
constexpr int kProcessNameIds[12] = {3173, 3175, 3176, 3177, 3178, 3179, 3180, 3181, 3188, 3189, 3190, 3192};
// Indexed like ArcRadius and ArcVariable; StoreArcCell also uses the neighbouring name in its
// messages.
const char16_t* const kArcRows[3] = {u"Small", u"Medium", u"Large"};

CString Text(int id) { return CString(std::string(StringTableText(id))); }

// Leaves value as it was on failure. The text is parsed into 64 bits first, so that 3000000000 is
// refused as too large for an int instead of being changed by the cast.
bool ParseInt(const CString& text, int& value)
{
    CString trimmed = text;
    int64_t parsed = 0;
    if (!tarnex::ParseInt(trimmed.Trim().ToUtf8(), parsed) || parsed < INT32_MIN || parsed > INT32_MAX)
        return false;
    value = static_cast<int>(parsed);
    return true;
}

bool ParseDouble(const CString& text, double& value)
{
    CString trimmed = text;
    return tarnex::ParseDouble(trimmed.Trim().ToUtf8(), value);
}

CString Fixed(double value, int decimals) { return CString(tarnex::FormatFixed(value, decimals)); }

} // namespace

// The rows point at members of this object and their conditions capture this, so the model must
// stay at one address for as long as the rows or the editor's hooks are used.
CProcParmCfgModel::CProcParmCfgModel(CConfigEditorModel& editor) : editor_(editor)
{
    // Labels count from 1 and the array from 0: the row "1:" edits ProcessNames[0], which is what
    // an entry with Process 0 shows.
    for (int i = 0; i < 12; ++i)
        rows_.push_back(CFormRow{.Id = kProcessNameIds[i],
                                 .Label = CString::Formatted(u"%d:", i + 1),
                                 .Kind = FormKind::Text,
                                 .Member = &ProcessNames[i]});
    rows_.push_back(
        CFormRow{.Id = kIdFeedrate,
                 .Label = u"Feedrate:",
                 .Kind = FormKind::Combo,
                 .Member = &FeedrateMode,
                 .Choices = {u"Use explicit F xxxxx", u"Use F #148 set in program", u"Use F #148 set at machine"},
                 .Shown = [this] { return FeedrateShown(); }});
    rows_.push_back(CFormRow{.Id = kIdArcPercent,
                             .Label = u"Use percentages for arc feedrates",
                             .Kind = FormKind::Check,
                             .Member = &ArcFeedPercent,
                             .Shown = [this] { return ArcBoxesShown(); }});
    rows_.push_back(CFormRow{.Id = kIdArcVariables,
                             .Label = u"Use variables for arc feedrates",
                             .Kind = FormKind::Check,
                             .Member = &ArcFeedVariables,
                             .Shown = [this] { return ArcBoxesShown(); }});
    rows_.push_back(CFormRow{
        .Id = kIdKerf, .Label = u"Use kerf compensation", .Kind = FormKind::Check, .Member = &UseKerf, .Shown = [this] {
            return PathShown();
        }});
    rows_.push_back(CFormRow{.Id = kIdPostKerf,
                             .Label = u"Post kerf variable before each feature",
                             .Kind = FormKind::Check,
                             .Member = &PostKerfVariable,
                             .Shown = [this] { return PostKerfShown(); }});
    rows_.push_back(CFormRow{.Id = kIdG89,
                             .Label = u"G89 Line:",
                             .Kind = FormKind::Combo,
                             .Member = &G89LineMode,
                             .Choices = G89Items(),
                             .Enabled = [this] { return G89Enabled(); },
                             .Shown = [this] { return FeedrateShown(); }});
    // Loaded before the editor learns of the page, so that whoever asks through the hooks below
    // gets the configured values and not the member defaults.
    LoadFromConfig(editor_.Work());
    editor_.SetPageModel(ConfigPage::ProcParm, this);
    // Through these hooks the feed-rate and G89 modes can be read or changed as the page holds
    // them now, without waiting for StoreToConfig. The setters leave the editor's modified flag
    // alone.
    editor_.FeedrateMode = [this] { return FeedrateMode; };
    editor_.SetFeedrateMode = [this](int mode) { FeedrateMode = mode; };
    editor_.SetG89LineMode = [this](int mode) { G89LineMode = mode; };
}

// A type not named here falls to mode 0, so a new machine type gets the plain library columns
// until it has a case of its own.
int CProcParmCfgModel::Mode() const
{
    const int type = Type();
    if (type == 0)
        return 1;
    if (type == 1 || type == 2 || type == 4)
        return 2;
    if (type == 11)
        return 3;
    if (type == 15)
        return 4;
    return 0;
}

// Given without the dot; LibraryChoices puts it in front.
CString CProcParmCfgModel::LibraryExtension() const { return Type() == 14 || Type() == 17 ? u"libx" : u"lib"; }

// Column n of CellText and StoreCell stands under headers[n - 1], so a column added or moved here
// needs the same change in both. Modes 0 and 2 have four columns, the others five.
std::vector<CString> CProcParmCfgModel::ColumnHeaders() const
{
    std::vector<CString> headers = {u"Material", u"Process", editor_.Inches() ? u"lb/in.²" : u"g/mm²"};
    switch (Mode()) {
    case 1:
        headers.insert(headers.end(), {u"Library File", u"Feedrate"});
        break;
    case 2:
        headers.push_back(u"X Code");
        break;
    case 3:
        headers.insert(headers.end(), {u"Kerf", u"Feedrate"});
        break;
    case 4:
        headers.insert(headers.end(), {u"Post Mat.", u"Post Thick."});
        break;
    default:
        headers.push_back(u"Library File");
    }
    return headers;
}

CString CProcParmCfgModel::PathGroupLabel() const
{
    return Mode() == 2 ? u"Parameter Library Data File" : u"Library File Path";
}

std::vector<CString> CProcParmCfgModel::G89Items() const
{
    return {Mode() == 2 ? u"Use X argument" : u"Use P argument", u"Use explicit parameters"};
}

// ArcGridShown builds on this, so feed-rate mode 0 hides the arc grid as well. Hiding clears
// nothing: the arc values stay in the members and are still stored.
bool CProcParmCfgModel::ArcBoxesShown() const
{
    const int type = Type();
    return FeedrateMode != 0 && type != 11 && type != 14 && type != 15 && type != 16 && type != 17;
}

// An empty path or a folder that cannot be opened gives an empty list, because the iterator then
// starts at its end.
std::vector<CString> CProcParmCfgModel::LibraryChoices() const
{
    std::vector<CString> names;
    const CString extension = CString(u".") + LibraryExtension();
    std::error_code ec;
    if (!LibraryPath.IsEmpty())
        for (const auto& entry : std::filesystem::directory_iterator(ToNative(LibraryPath), ec)) {
            // An entry whose kind cannot be determined counts as no regular file and is skipped;
            // the rest of the folder is still listed.
            std::error_code fileEc;
            if (!entry.is_regular_file(fileEc))
                continue;
            const CString name = FromNative(entry.path().filename().string());
            // The name must be longer than the extension, so a file called just ".lib" is left
            // out. The dot is part of the comparison: for "lib", "a.LIB" matches, while "a.libx"
            // ends in "libx" and does not.
            if (name.GetLength() > extension.GetLength() && name.Right(extension.GetLength()).EqualsNoCase(extension))
                names.push_back(name);
        }
    std::sort(names.begin(), names.end(), [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    return names;
}

// Appends an entry built from the settings record, then overwrites the grid's fields with start
// values. XCode and FeedrateCode start at 0, which StoreCell would refuse, as it takes numbers
// from 1 up.
void CProcParmCfgModel::Insert()
{
    CProcParmEntry entry(editor_.Work().SettingsRecord());
    entry.Material = CString();
    entry.LibraryFile = CString();
    entry.PostMaterial = CString();
    entry.Process = entry.XCode = entry.FeedrateCode = 0;
    entry.WeightFactor = 0;
    entry.PostThickness = 8;
    entry.Kerf = 0.1f;
    Entries.push_back(entry);
    editor_.SetModified(true);
}

// The copy takes position index and the original moves to index + 1, so indexes held from before,
// such as those of MaterialOrder, no longer fit. An index out of range changes nothing.
void CProcParmCfgModel::Copy(int index)
{
    if (index < 0 || index >= EntryCount())
        return;
    const CProcParmEntry copy = Entries[size_t(index)];
    Entries.insert(Entries.begin() + index, copy);
    editor_.SetModified(true);
}

void CProcParmCfgModel::Delete(int index)
{
    if (index < 0 || index >= EntryCount())
        return;
    Entries.erase(Entries.begin() + index);
    editor_.SetModified(true);
}

// The pointers lead into Entries itself: a change made through them is a change of the list, and
// Insert, Copy, Delete or LoadFromConfig can leave them dangling. Use them at once and ask again
// afterwards.
std::vector<CProcParmEntry*> CProcParmCfgModel::EntriesForDefaultProps()
{
    std::vector<CProcParmEntry*> sorted;
    for (CProcParmEntry& e : Entries)
        sorted.push_back(&e);
    std::stable_sort(sorted.begin(), sorted.end(), [](const CProcParmEntry* a, const CProcParmEntry* b) {
        if (a->Process != b->Process)
            return a->Process < b->Process;
        return a->Material.CompareNoCase(b->Material) < 0;
    });
    return sorted;
}

// Maps a grid line to an index for CellText and StoreCell. Materials "steel", "Alu", "brass" give
// 1, 2, 0. Equal materials keep their list order, and the result must be fetched again after a
// material or the list changes.
std::vector<int> CProcParmCfgModel::MaterialOrder() const
{
    std::vector<int> order(Entries.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return Entries[size_t(a)].Material.CompareNoCase(Entries[size_t(b)].Material) < 0;
    });
    return order;
}

CString CProcParmCfgModel::CellText(int index, int column) const
{
    if (index < 0 || index >= EntryCount())
        return {};
    const CProcParmEntry& e = Entries[size_t(index)];
    const int mode = Mode();
    switch (column) {
    case 1:
        return e.Material;
    case 2:
        return e.Process >= 0 && e.Process < 12 ? ProcessNames[e.Process] : CString();
    // The factor is kept in lb/in.² whatever the display: a stored 1.0 shows as 1.0000 in inches
    // and as 0.7031 in metric. StoreCell divides by the same constant.
    case 3:
        return Fixed(editor_.Inches() ? e.WeightFactor : e.WeightFactor * kWeightToMetric, 4);
    case 4:
        if (mode == 2)
            return CString::Formatted(u"%d", e.XCode);
        if (mode == 3)
            return Fixed(e.Kerf, 3);
        if (mode == 4)
            return e.PostMaterial;
        return e.LibraryFile;
    case 5:
        if (mode == 4)
            return Fixed(e.PostThickness, 3);
        return CString::Formatted(u"%d", e.FeedrateCode);
    default:
        return {};
    }
}

// Both helpers assign only after their checks pass, so a refused text leaves the entry untouched
// and the returned message is the sole effect.
CString CProcParmCfgModel::StoreCell(int index, int column, const CString& text)
{
    if (index < 0 || index >= EntryCount())
        return {};
    CProcParmEntry& e = Entries[size_t(index)];
    const int mode = Mode();
    // For whole numbers with both limits included; the limits are put into the message in place of
    // %1 and %2.
    auto whole = [&](int& member, int low, int high) -> CString {
        int value = 0;
        if (!ParseInt(text, value))
            return Text(kEnterInteger);
        if (value < low || value > high) {
            CString message = Text(kEnterIntegerBetween);
            message.Replace(u"%1", CString::Formatted(u"%d", low));
            message.Replace(u"%2", CString::Formatted(u"%d", high));
            return message;
        }
        member = value;
        return {};
    };
    // Divides by the factor that CellText multiplies with: in metric, a typed 0.70306 is stored as
    // 1.0.
    auto number = [&](float& member, double factor) -> CString {
        double value = 0;
        if (!ParseDouble(text, value))
            return Text(kEnterNumber);
        member = static_cast<float>(value / factor);
        return {};
    };
    CString refused;
    switch (column) {
    case 1:
        e.Material = text;
        break;
    case 2:
        // The cell holds the name while the entry holds the number. When two processes share a
        // name, the lower number wins.
        for (int i = 0; i < 12; ++i)
            if (ProcessNames[i] == text) {
                e.Process = i;
                break;
            }
        break;
    case 3:
        refused = number(e.WeightFactor, editor_.Inches() ? 1.0 : kWeightToMetric);
        break;
    case 4:
        if (mode == 2)
            refused = whole(e.XCode, 1, 100);
        else if (mode == 3)
            refused = number(e.Kerf, 1.0);
        else if (mode == 4)
            e.PostMaterial = text;
        else
            e.LibraryFile = text;
        break;
    case 5:
        if (mode == 4)
            refused = number(e.PostThickness, 1.0);
        else
            refused = whole(e.FeedrateCode, 1, 9999);
        break;
    default:
        break;
    }
    // An empty message means the text was taken, so a helper must not return an empty text for a
    // refusal: it would be counted as a change.
    if (refused.IsEmpty()) {
        e.SyncProps();
        editor_.SetModified(true);
    }
    return refused;
}

CString CProcParmCfgModel::ArcCellText(int row, int column) const
{
    if (row < 0 || row > 2)
        return {};
    if (column == 1)
        return editor_.Inches() ? Fixed(ArcRadius[row], 3) : Fixed(ArcRadius[row] * 25.4, 2);
    return CString::Formatted(u"%d", ArcVariable[row]);
}

// Keeps two rules among the three arc classes: radii do not fall from small to large, and variable
// numbers differ. The row's own old value does not count against the new one.
CString CProcParmCfgModel::StoreArcCell(int row, int column, const CString& text)
{
    if (row < 0 || row > 2)
        return {};
    if (column == 1) {
        double value = 0;
        if (!ParseDouble(text, value))
            return Text(kEnterNumber);
        // Radii are kept in inches, so a metric 12.7 is compared and stored as 0.5.
        const float radius = static_cast<float>(editor_.Inches() ? value : value / 25.4);
        const CString name = kArcRows[row];
        // Equal neighbours are allowed. The check runs on each single edit, so the order of typing
        // matters: with all radii at 0, a small radius of 0.25 is refused until the medium one is
        // at least 0.25, and that one waits for the large.
        if (row < 2 && radius > ArcRadius[row + 1])
            return name + CString(u" arc radius must be <= ") + CString(kArcRows[row + 1]) + CString(u" arc radius");
        if (row > 0 && radius < ArcRadius[row - 1])
            return name + CString(u" arc radius must be >= ") + CString(kArcRows[row - 1]) + CString(u" arc radius");
        ArcRadius[row] = radius;
    } else {
        int value = 0;
        if (!ParseInt(text, value))
            return Text(kEnterInteger);
        for (int other = 0; other < 3; ++other)
            if (other != row && ArcVariable[other] == value)
                return u"Variable numbers must be unique.";
        ArcVariable[row] = value;
    }
    editor_.SetModified(true);
    return {};
}

// Saving comes first because LibraryPath still names the old file at that point. A failed save
// stops the change; answering no goes on, and the unsaved edits are lost once the new table has
// been read.
bool CProcParmCfgModel::BrowseParmTable(const CString& path)
{
    IInteraction& ask = editor_.Interaction();
    if (ParmTable.loaded && ParmTable.modified) {
        const CString question =
            CString(u"The parameter library data has changed. Save it to ") + LibraryPath + CString(u" first?");
        if (ask.AskYesNo(question, true)) {
            const int written = ParmTable.Write(LibraryPath);
            if (written != kStatusSuccess) {
                ask.ShowMessage(Text(written), MessageKind::warning);
                return false;
            }
            // Cleared right after the save, so that if the new file then fails to read, the kept
            // table is not offered for saving again.
            ParmTable.modified = 0;
        }
    }
    // Read into a local table, so a failure halfway leaves ParmTable and LibraryPath belonging
    // together.
    CParmTableFile table;
    const int status = table.Read(path);
    if (status != kStatusSuccess) {
        ask.ShowMessage(Text(status), MessageKind::warning);
        return false;
    }
    ParmTable = table;
    LibraryPath = path;
    editor_.SetModified(true);
    return true;
}

// The list is loaded locally and replaces the working copy's list only on success. LibraryPath
// changes on the page alone and reaches the configuration through StoreToConfig, which does not
// touch the list.
bool CProcParmCfgModel::BrowseFiberFile(const CString& path)
{
    CConfigData& work = editor_.Work();
    CTypedPtrList<CRVIParameters> list;
    const int status = CRVIParameters::LoadList(list, path, work.RVIExtraPierceTimeMs);
    if (status != kStatusSuccess) {
        editor_.Interaction().ShowMessage(Text(status), MessageKind::warning);
        return false;
    }
    // Into the working copy: the configuration gets it with the rest on Apply.
    work.RVIParameters = list;
    LibraryPath = path;
    editor_.SetModified(true);
    return true;
}

// The name is joined to LibraryPath, so anything that could lead out of the folder or name the
// folder itself is refused: an empty name, "." and "..", or one with a backslash. Whether the file
// exists is not checked here.
CString CProcParmCfgModel::LibraryFileOf(int index)
{
    if (index < 0 || index >= EntryCount())
        return {};
    const CString name = Entries[size_t(index)].LibraryFile;
    if (name.IsEmpty() || !IsPlainFileName(name) || name.Find(u'\\') >= 0 || name == CString(u"..") ||
        name == CString(u".")) {
        editor_.Interaction().ShowMessage(
            CString(u"The library file name is not a file of the library folder: ") + name, MessageKind::warning);
        return {};
    }
    return JoinPath(LibraryPath, name);
}

// Replaces everything the page holds, unsaved edits included. Table and entries are copied, so
// later edits do not show in c before StoreToConfig.
void CProcParmCfgModel::LoadFromConfig(const CConfigData& c)
{
    for (int i = 0; i < 12; ++i)
        ProcessNames[i] = c.ProcessNames[i];
    LibraryPath = c.LibraryPath;
    FeedrateMode = c.FeedrateMode;
    G89LineMode = c.G89LineMode;
    // The configuration stores the switch the other way round, as "off"; StoreToConfig turns it
    // back.
    UseKerf = c.KerfCompensationOff ? 0 : 1;
    PostKerfVariable = c.PostKerfVariable;
    ArcFeedPercent = c.ArcFeedPercent;
    ArcFeedVariables = c.ArcFeedVariables;
    ArcVariable[0] = c.ArcFeedVariable1;
    ArcVariable[1] = c.ArcFeedVariable2;
    ArcVariable[2] = c.ArcFeedVariable3;
    ArcRadius[0] = c.ArcFeedRadius1;
    ArcRadius[1] = c.ArcFeedRadius2;
    ArcRadius[2] = c.ArcFeedRadius3;
    ParmTable.CopyFrom(c.ParmTable);
    Entries.clear();
    for (const CProcParmEntry* e : c.ProcessEntries)
        Entries.push_back(*e);
}

// Counterpart of LoadFromConfig: a field added to one must be added to the other, or it is lost on
// the way through the page.
void CProcParmCfgModel::StoreToConfig(CConfigData& c)
{
    for (int i = 0; i < 12; ++i)
        c.ProcessNames[i] = ProcessNames[i];
    c.LibraryPath = LibraryPath;
    c.FeedrateMode = FeedrateMode;
    c.G89LineMode = G89LineMode;
    c.KerfCompensationOff = UseKerf ? 0 : 1;
    c.PostKerfVariable = PostKerfVariable;
    c.ArcFeedPercent = ArcFeedPercent;
    c.ArcFeedVariables = ArcFeedVariables;
    c.ArcFeedVariable1 = ArcVariable[0];
    c.ArcFeedVariable2 = ArcVariable[1];
    c.ArcFeedVariable3 = ArcVariable[2];
    c.ArcFeedRadius1 = ArcRadius[0];
    c.ArcFeedRadius2 = ArcRadius[1];
    c.ArcFeedRadius3 = ArcRadius[2];
    c.ParmTable.CopyFrom(ParmTable);
    // Emptied first, so storing twice does not double the entries. The list receives its own
    // copies in the order of Entries, which stays independent of it.
    c.ProcessEntries.RemoveAll();
    for (const CProcParmEntry& e : Entries)
        c.ProcessEntries.AddTail(std::make_unique<CProcParmEntry>(e));
}

} // namespace tarnex::config
