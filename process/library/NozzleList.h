#pragma once
#include "platform/CString.h"

#include <cstdint>
#include <string>
#include <vector>

class CArchive;
class CLaserReg;

// The nozzle tips a process record can name, in four languages. The program keeps one list
// (TheNozzleList), loaded at start from "NozzleList.dat" of the configuration folder; a list that
// cannot be read leaves the built-in table.
class CNozzleList {
public:
    static constexpr uint16_t kVersion = 2;
    static constexpr int kStatusLoadError = 8164;
    static constexpr int kStatusDefaultLoaded = 8165;

    CNozzleList();

    uint16_t version = 0;
    std::vector<CString> english, spanish, dutch, portuguese;
    // The names offered to the user: the English names after every load.
    std::vector<CString> names;

    // True on success. On failure `errorText` says why, `missing` tells a file that is not there,
    // and every array not read whole keeps the built-in table.
    bool Load(const CString& path, CString& errorText, bool& missing);
    // Reads the archive form; throws CArchiveException on damaged input.
    void Serialize(CArchive& ar);
    // The file in the current version, written atomically.
    bool Save(const CString& path) const;
    std::vector<uint8_t> FileBytes() const;

    void ResetToBuiltIn();
    static const std::vector<CString>& BuiltIn(int language);

private:
    void Store(CArchive& ar) const;
};

// The program's nozzle list.
CNozzleList& TheNozzleList();

// Where the program reads the nozzle list: the configuration folder, or the program's data folder
// when the configuration names none.
CString NozzleListPath(const CString& configFolder, const CString& dataFolder);

// What start-up does: loads the program's list from the settings' "Config Path" (else the data
// folder). A list that cannot be read keeps the built-in table; `error` then says why.
bool LoadProgramNozzleList(const CLaserReg& settings, const CString& dataFolder, CString& error);
