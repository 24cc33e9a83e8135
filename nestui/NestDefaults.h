#pragma once

class CDefaultSheetCutoffList;
class CLaserReg;
class CNest;

namespace tarnex::nestui {

// The settings' nest defaults into a nest's parameters and sheet options, and back.
void NestParmsFromSettings(const CLaserReg& settings, CNest& nest);
void NestParmsToSettings(const CNest& nest, CLaserReg& settings);
// The default sheet-cutoff rule of the nest's material into its parameters; false when the
// material has none.
bool ApplyDefaultCutoffRule(CNest& nest, CDefaultSheetCutoffList& rules);
// The nest's cutoff settings kept as the rule of its material.
void StoreCutoffRule(const CNest& nest, CDefaultSheetCutoffList& rules);

} // namespace tarnex::nestui
