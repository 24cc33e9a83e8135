#pragma once

#include "platform/Archive.h"

#include <memory>

class CLaserReg;

// The settings whose CAD values the configuration records of a loading archive start from: whoever
// opens an archive that holds process entries or part-property sets sets one on it, and the
// archive builds those records with these settings before reading their stored fields.
class CSettingsArchiveContext final : public CArchiveContext {
public:
    explicit CSettingsArchiveContext(const CLaserReg& settings) : settings_(settings) {}
    std::unique_ptr<CObject> Create(const CRuntimeClass& cls) const override;

private:
    const CLaserReg& settings_;
};
