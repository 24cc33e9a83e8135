#pragma once

class CConfigData;
class CLaserReg;
class CNest;
class CNestParms;
struct CPVCEtchData;

// The choices of a single part's (or a fixture's) program that the settings keep from one such
// program to the next.
namespace tarnex::nc {

// The last choices into the nest parameters of the run: slug cuts, pierce-first with its head
// raise, ignored tabs, and the vision system where the machine has one.
void LoadSinglePartChoices(const CLaserReg& settings, const CConfigData& config, CNestParms& parms);

// After the single-part save dialog's OK: its PVC values into the nest parameters, and every
// choice of the run back into the settings for the next single-part program.
void StoreSinglePartChoices(const CPVCEtchData& pvc, CNestParms& parms, CLaserReg& settings);

// "Single Rotate" (0 none, 1 90 degrees, 2 180 degrees, other 270 degrees) on the one placed part
// of the first layout, which is then moved to start at the origin.
void ApplySingleRotate(CNest& nest, int rotate);

} // namespace tarnex::nc
