/*
 * Reads and writes the nozzle tip lists as a versioned binary archive, and falls back to a
 * compiled-in table when the file cannot be used. Loading first fills the arrays with that table
 * and then lets the archive replace them, so a failed or older file still leaves usable names.
 * Saving builds the complete file in memory before it is handed to the disk. The program shares
 * one list object, which start-up fills from the configuration folder, or from the data folder
 * when none is configured.
 */
#include "process/library/NozzleList.h"

#include "config/LaserReg.h"
#include "platform/Archive.h"
#include "platform/FileIO.h"
#include "platform/Path.h"
#include "platform/StringTable.h"
#include "process/library/LibraryStatus.h"

using namespace tarnex::process;

namespace {

// Rows are English, Spanish, Dutch and Portuguese, the order ResetToBuiltIn relies on. A position
// means the same tip in each row, so an entry added to one row belongs in all four.
const std::vector<CString> kBuiltIn[4] = {
    {u"040 str (straight)", u"040 sho (shower nozzle)", u"040 dbl (double)", u"060 dbl (double)", u"060 str (straight)",
     u"060 hc (high capacitance)", u"062 sho (shower nozzle)", u"080 str (straight)", u"080 hc (high capacitance)",
     u"100 LS (long straight section)", u"125 sp (special 0.100\" shorter)", u"160 sp (special 0.150\" shorter)",
     u"160 str (straight nozzle)", u"4.0 dbl (4.0 mm double)", u"other"},
    {u"040 str (recta)", u"040 sho (ducha)", u"040 dbl (doble)", u"060 dbl (doble)", u"060 str (recta)",
     u"060 hc (alta capacitancia)", u"062 sho (ducha)", u"080 str (recta)", u"080 hc (alta capacitancia)",
     u"100 LS (secci\u00f3n recta larga)", u"125 sp (especial 0,100\" m\u00e1s corto)",
     u"160 sp (especial 0,150\" m\u00e1s corto)", u"160 str (boquilla recta)", u"4.0 dbl (4.0 mm doble)", u"otro"},
    {u"040 str (recht)", u"040 sho (douche nozzle )", u"040 dbl (dubbel)", u"060 dbl (dubbel)", u"060 str (recht)",
     u"060 hc (hoge capaciteit)", u"062 sho (douche nozzle)", u"080 str (recht)", u"080 hc (hoge capaciteit)",
     u"100 LS (lange rechte sectie)", u"125 sp (speciale 0.100\" korter)", u"160 sp (speciale 0.150\" korter)",
     u"160 str (recht nozzle)", u"4.0 dbl (4.0 mm dubbel)", u"andere"},
    {u"040 str (reta)", u"040 sho (bico chuveiro)", u"040 dbl (duplo)", u"060 dbl (duplo)", u"060 str (reta)",
     u"060 hc (alta capacit\u00e2ncia)", u"062 sho (bico chuveiro)", u"080 str (reta)",
     u"080 hc (alta capacit\u00e2ncia)", u"100 LS (se\u00e7\u00e3o reta longa)",
     u"125 sp (especial 0,100\" mais curto)", u"160 sp (especial 0,150\" mais curto)", u"160 str (bico reta)",
     u"4.0 dbl (4.0 mm duplo)", u"outro"},
};

using tarnex::TableText;

// An array: a 16-bit count, or 0xFFFF and a 32-bit count, then the strings. Each string takes at
// least one byte, so a count the rest of the file cannot hold is damage.
std::vector<CString> ReadArray(CArchive& ar)
{
    uint32_t count = ar.ReadValue<uint16_t>();
    if (count == 0xFFFF)
        count = ar.ReadValue<uint32_t>();
    // Checked before the reserve: a damaged count such as 4,000,000,000 would otherwise ask for
    // that much memory at once.
    if (count > ar.Remaining())
        ar.Fail(CArchiveException::badLength);
    std::vector<CString> out;
    out.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        out.push_back(ar.ReadString());
    return out;
}

void WriteArray(CArchive& ar, const std::vector<CString>& items)
{
    // The bound is strict because 0xFFFF itself is the marker ReadArray looks for: 65,534 items
    // still take the short form, 65,535 take the marker and the 32-bit count.
    if (items.size() < 0xFFFF) {
        ar << static_cast<uint16_t>(items.size());
    } else {
        ar << static_cast<uint16_t>(0xFFFF) << static_cast<uint32_t>(items.size());
    }
    for (const CString& s : items)
        ar.WriteString(s);
}

} // namespace

CNozzleList::CNozzleList() { ResetToBuiltIn(); }

// `language` is used as the row index as it comes, so it must be 0 to 3.
const std::vector<CString>& CNozzleList::BuiltIn(int language) { return kBuiltIn[language]; }

void CNozzleList::ResetToBuiltIn()
{
    english = kBuiltIn[0];
    spanish = kBuiltIn[1];
    dutch = kBuiltIn[2];
    portuguese = kBuiltIn[3];
    names = english;
}

void CNozzleList::Store(CArchive& ar) const
{
    // Writes kVersion and not the `version` member, so a list read as version 1 comes out as
    // version 2 with all four arrays.
    ar << kVersion;
    for (const auto* a : {&english, &spanish, &dutch, &portuguese})
        WriteArray(ar, *a);
}

void CNozzleList::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Store(ar);
        return;
    }
    version = ar.ReadValue<uint16_t>();
    // Other bytes give any version: a nozzle list holds one this program wrote.
    if (version < 1 || version > kVersion)
        ar.Fail(CArchiveException::badSchema);
    english = ReadArray(ar);
    // Version 1 holds the English array only. The other three keep what they held before the call,
    // which after Load's reset is the built-in table.
    if (version >= 2) {
        spanish = ReadArray(ar);
        dutch = ReadArray(ar);
        portuguese = ReadArray(ar);
    }
}

bool CNozzleList::Load(const CString& path, CString& errorText, bool& missing)
{
    missing = false;
    ResetToBuiltIn();
    std::string bytes;
    int reason = 0;
    const auto read = tarnex::ReadFileBytes(tarnex::ToNative(path), bytes, 16u << 20);
    if (read == tarnex::ReadResult::ok) {
        try {
            CArchive ar(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
            Serialize(ar);
            // The list ends the file: more bytes after it are not a nozzle list of ours.
            if (!ar.AtEnd())
                ar.Fail(CArchiveException::generic);
            // Serialize leaves `names` alone, so it is set here, once the whole file has been
            // accepted.
            names = english;
            return true;
        } catch (const CArchiveException&) {
            // The message promises the built-in list, not the part read before the damage.
            ResetToBuiltIn();
            reason = kLibCorrupt;
        }
    } else if (read == tarnex::ReadResult::cannotOpen) {
        // Only a file that is not found sets `missing`. A read result other than these two leaves
        // `reason` at 0, and the message then has no reason line.
        reason = OpenFailureReason(path, false);
        missing = reason == kLibFileNotFound;
    }
    names = english;
    errorText = CString::Formatted(TableText(kStatusLoadError), path) + CString(u".\r\n");
    if (reason != 0)
        errorText += TableText(reason) + CString(u"\n");
    errorText += TableText(kStatusDefaultLoaded);
    return false;
}

std::vector<uint8_t> CNozzleList::FileBytes() const
{
    CArchive ar;
    Store(ar);
    return ar.Buffer();
}

bool CNozzleList::Save(const CString& path) const
{
    const std::vector<uint8_t> bytes = FileBytes();
    return tarnex::AtomicSaveFile(tarnex::ToNative(path),
                                  std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

CNozzleList& TheNozzleList()
{
    // Built on the first call, so callers get the built-in names even before a file is loaded.
    static CNozzleList list;
    return list;
}

CString NozzleListPath(const CString& configFolder, const CString& dataFolder)
{
    return tarnex::JoinPath(configFolder.IsEmpty() ? dataFolder : configFolder, CString(u"NozzleList.dat"));
}

bool LoadProgramNozzleList(const CLaserReg& settings, const CString& dataFolder, CString& error)
{
    bool missing = false;
    return TheNozzleList().Load(NozzleListPath(settings.ConfigPath, dataFolder), error, missing);
}
