/*
 * Supplies the built-in colour scheme and answers colour queries by name. SetDefaultColors copies
 * the constant table into a list of colour records, while the queries search only the settings'
 * own ColorItems, so a colour is found only once that list has been filled. Item and sub-item
 * names are the keys that tie table and queries together. GetProcessTypeColor turns a process
 * index into such a name and passes it on to GetColor.
 */
#include "config/LaserReg.h"
#include "part/PartConstants.h"

#include <initializer_list>
#include <memory>

namespace {

struct SubItem {
    const char* name;
    uint32_t color;
};

struct Item {
    const char* name;
    uint32_t fg, bg;
    // The initializer_list does not own its elements. Their arrays live as long as kItems because
    // each Item is aggregate-initialised at namespace scope; giving Item a constructor that takes
    // the list would end that and leave the list dangling.
    std::initializer_list<SubItem> subItems;
};

constexpr uint32_t kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kRed = RGB(255, 0, 0), kGreen = RGB(0, 255, 0),
                   kBlue = RGB(0, 0, 255), kOrange = RGB(255, 128, 0);

// GetColor ignores case but not spacing, so callers have to spell a name exactly as here,
// including the two spaces in "CAD  Files". Renaming an entry breaks the lookups that use the old
// name.
const Item kItems[] = {
    {"Part - General", kBlack, kWhite, {}},
    {"Part - Exact Stop", kBlack, kWhite, {{"Exact Stop Marker", kRed}}},
    {"Part - Sequence",
     kBlack,
     kWhite,
     {{"Sequence Text", kBlue},
      {"Sequence Rapid", kOrange},
      {"Exterior Cut", kRed},
      {"Preprocessed Cut", RGB(192, 192, 192)}}},
    {"Part - Corner Radius", kBlack, kWhite, {{"Corner Radius Marker", kRed}}},
    {"Part - Process",
     kBlack,
     kWhite,
     {{"Process Type 1", kBlack},
      {"Process Type 2", kRed},
      {"Process Type 3", RGB(128, 0, 0)},
      {"Process Type 4", kGreen},
      {"Process Type 5", RGB(0, 128, 0)},
      {"Process Type 6", kBlue},
      {"Process Type 7", RGB(255, 255, 0)},
      {"Process Type 8", RGB(0, 255, 255)},
      {"Process Type 9", kOrange},
      {"Process Type 10", RGB(0, 128, 255)},
      {"Process Type 11", RGB(128, 0, 128)},
      {"Process Type 12", RGB(128, 128, 0)}}},
    {"Part - Optional Gas", kBlack, kWhite, {{"Optional Gas Marker", kRed}}},
    {"Part - Arc Tolerance",
     kBlack,
     kWhite,
     {{"Arc Tolerance Default Marker", kRed}, {"Arc Tolerance Custom Marker", kGreen}}},
    {"Part - Servo Hold", kBlack, kWhite, {{"Servo Hold M36 Marker", kRed}, {"Servo Hold M38 Marker", kGreen}}},
    {"Part - Ramped Start/Stop", kBlack, kWhite, {{"Ramped Start Marker", kRed}, {"Ramped Stop Marker", kGreen}}},
    {"Part - Corner Ramping", kBlack, kWhite, {{"Corner Ramping Marker", kRed}}},
    {"Part - Corner Blend", kBlack, kWhite, {{"Corner Blend Marker", kRed}}},
    {"Part - Pierce", kBlack, kWhite, {{"Pierce Mode G84 Marker", kRed}, {"Pierce Mode G85 Marker", kGreen}}},
    {"Part - Leadin", kBlack, kWhite, {}},
    {"Part - Text Etch", kBlack, kWhite, {{"Etched Text", kBlue}, {"Drag Color", kGreen}}},
    {"Nests",
     kRed,
     kWhite,
     {{"Nest Feature", kBlue},
      {"Nest Sheet Outline", kBlack},
      {"Nest Sheet Cutoff", RGB(255, 0, 255)},
      {"Nest Edit Dragging", kGreen},
      {"Nest Edit Selection", kGreen},
      {"Nest Sheet Void", kBlue},
      {"Nest Common", kGreen},
      {"Nest Text", kBlack},
      {"Nest Rapid Move", kOrange},
      {"Nest 2nd Pos Feature", RGB(240, 202, 166)},
      {"Nest 2nd Pos Outline", RGB(255, 0, 255)},
      {"Nest Split Feature", RGB(128, 0, 0)},
      {"Nest Split Outline", RGB(0, 0, 128)}}},
    {"Groups", kBlue, kWhite, {{"Group Edit Dragging", kGreen}, {"Group Edit Selection", RGB(255, 0, 255)}}},
    {"CAD  Files",
     kBlue,
     RGB(210, 210, 210),
     {{"CAD  Entity Unselect", RGB(128, 128, 128)},
      {"CAD  Text", RGB(148, 0, 211)},
      {"CAD  Text Unselect", RGB(128, 128, 128)}}},
    {"Custom Lead-ins",
     kBlue,
     kWhite,
     {{"Custom Lead-in Current", RGB(255, 0, 255)}, {"Custom Lead-in Pierce", kRed}, {"Custom Lead-in Part", kGreen}}},
    {"Part Preview", kGreen, RGB(128, 128, 128), {}},
    {"Measure Distance", kGreen, kBlack, {}},
    {"NC File Plot",
     kBlack,
     kWhite,
     {{"NC Plot Contour (Beam on)", kRed},
      {"NC Plot Contour (Beam off)", kGreen},
      {"NC Plot Rapid (Head up)", RGB(0, 255, 255)},
      {"NC Plot Rapid (Head down)", kBlue},
      {"NC Plot Text", RGB(64, 0, 0)},
      {"Repositioned Contour (Beam on)", RGB(255, 192, 0)},
      {"Repositioned Contour (Beam off)", RGB(0, 255, 128)},
      {"Repositioned Rapid (Head up)", RGB(255, 0, 128)},
      {"Repositioned Rapid (Head down)", RGB(128, 0, 128)}}},
    {"NC File",
     kBlack,
     kWhite,
     {{"NC File G Codes", kBlue},
      {"NC File M Codes", kRed},
      {"NC File Comments", RGB(128, 0, 128)},
      {"NC File Line Numbers", RGB(128, 0, 0)},
      {"NC File Variable Definitions", kBlue},
      {"NC File Program Numbers", RGB(0, 0, 128)},
      {"NC File Keywords", RGB(0, 128, 0)}}},
    {"Hole Align Dialog",
     RGB(192, 192, 192),
     kWhite,
     {{"Preprocessed Features", kGreen},
      {"Probe Crosshairs", kRed},
      {"Nozzle Crosshairs", kOrange},
      {"Probe Holes", kBlue}}},
};

} // namespace

// Appends to the list without clearing it. On a list that already holds these items the new ones
// become duplicates behind the old, and GetColor, which takes the first match, keeps returning the
// old colours.
void CLaserReg::SetDefaultColors(CTypedPtrList<CColorData>& list)
{
    for (const Item& item : kItems) {
        auto data = std::make_unique<CColorData>();
        data->Name = CString(item.name);
        data->Foreground = item.fg;
        data->Background = item.bg;
        for (const SubItem& sub : item.subItems)
            data->SubItems.AddTail(std::make_unique<CColorOptions>(CString(sub.name), sub.color));
        // Ownership passes to the list here, so the sub-items must be complete before this step;
        // data is empty afterwards.
        list.AddTail(std::move(data));
    }
}

// Bit 1 of selector asks for the foreground and bit 2 for the background, with the foreground
// winning if both are set: 3 gives the foreground. With neither bit set, the colour comes from the
// named sub-item.
uint32_t CLaserReg::GetColor(const CString& item, const CString& subItem, int selector) const
{
    for (const CColorData* data : ColorItems) {
        if (data->Name.CompareNoCase(item) != 0)
            continue;
        if (selector & 1)
            return data->Foreground;
        if (selector & 2)
            return data->Background;
        // Without a sub-item name there is nothing to compare, so the search moves on and normally
        // ends at the 0 below.
        if (subItem.IsEmpty())
            continue;
        for (const CColorOptions* sub : data->SubItems)
            if (sub->Name.CompareNoCase(subItem) == 0)
                return sub->Color;
    }
    // The value for "not found" is the same as black, so a caller cannot tell a missing entry from
    // a black one.
    return 0;
}

uint32_t CLaserReg::GetProcessTypeColor(int processIndex) const
{
    // Indexes past the last slot wrap round, and a negative remainder selects the last type. If
    // the slot count is 12, index 0 gives type 1, 11 gives 12, 12 gives 1 again, and -1 leaves
    // remainder -1 and gives 12.
    const int r = processIndex % tarnex::part::kProcessSlotCount;
    const int number = r < 0 ? tarnex::part::kProcessSlotCount : r + 1;
    return GetColor(u"Part - Process", CString::Formatted(u"Process Type %i", number), 0);
}
