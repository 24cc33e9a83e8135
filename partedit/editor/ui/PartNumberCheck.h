#pragma once

#include "nc/writer/NcWriterServices.h"

class QWidget;

namespace tarnex::partedit {

// The writer's check of part-number counters in the program's windows: the verify dialog over
// the nest's loaded parts.
class CWindowedPartNumberCheck final : public nc::INcPartNumberCheck {
public:
    explicit CWindowedPartNumberCheck(QWidget* parent = nullptr) : parent_(parent) {}
    bool VerifyPartNumbers(CNest& nest) override;

private:
    QWidget* parent_;
};

} // namespace tarnex::partedit
