#pragma once

namespace tarnex::partedit {

// How parts covered with PVC film are etched before they are cut: the whole part, or only a
// vent hole of a diameter (inches); the etch process and whether the head rises before cutting.
struct CPvcEtchValues {
    int Mode = 0; // 0 "Etch entire part", 1 "Etch vent hole"
    float Diameter = 0.25f;
    int Process = 1;
    int RaiseHead = 1;
};

// The PVC etch dialog's values on a copy of the caller's: the diameter in the display unit, the
// enables of the mode; the caller's record changes only through Result after OK.
class CPvcEtchModel {
public:
    static constexpr int kDialogId = 2528;

    CPvcEtchModel(const CPvcEtchValues& values, bool metric);

    CPvcEtchValues& Values() { return values_; }
    double& ShownDiameter() { return shownDiameter_; }
    bool Metric() const { return metric_; }
    int Decimals() const { return metric_ ? 2 : 3; }

    // The diameter belongs to the vent hole, the raised head to etching the whole part; a
    // disabled value keeps what it holds.
    bool DiameterEnabled() const { return values_.Mode == 1; }
    bool RaiseHeadEnabled() const { return values_.Mode == 0; }

    // The values with the diameter back in inches.
    CPvcEtchValues Result() const;

private:
    CPvcEtchValues values_;
    bool metric_;
    double shownDiameter_;
};

} // namespace tarnex::partedit
