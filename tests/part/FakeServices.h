/*
 * In-memory versions of the machine and settings interfaces, for tests that need chosen answers.
 * Given a services record, a fake stores its own address there, so it must outlive the use of that
 * record. Tests then change the public fields directly, and the next query through the interface
 * sees the new value.
 */
#pragma once

#include "part/PartServices.h"

#include <map>
#include <string>

// Stand-ins for the configuration and the settings record; each puts itself into the services
// record it is given.
class FakeMachine : public tarnex::part::IMachineInfo {
public:
    int machineType = 0;
    CString processNames[12];
    bool etchWithG85 = false;
    bool ignoreLeadInPartSize = false;
    std::map<std::string, double> weights;

    explicit FakeMachine(tarnex::part::CPartServices* into = nullptr)
    {
        // With no record given, the fake stays unregistered and can be called directly.
        if (into)
            into->Machine = this;
    }
    int MachineType() const override { return machineType; }
    CString ProcessName(int slot) const override { return slot >= 0 && slot < 12 ? processNames[slot] : CString(); }
    bool EtchWithG85() const override { return etchWithG85; }
    bool IgnoreLeadInPartSize() const override { return ignoreLeadInPartSize; }
    double ProcessWeightFactor(const CString& name) const override
    {
        // A material without an entry weighs 0.0 rather than failing.
        auto it = weights.find(name.ToUtf8());
        return it == weights.end() ? 0.0 : it->second;
    }
};

class FakeSettings : public tarnex::part::ISettingsAccess {
public:
    std::map<std::string, std::string> values;

    explicit FakeSettings(tarnex::part::CPartServices* into = nullptr)
    {
        if (into)
            into->Settings = this;
    }
    int32_t GetInt(const CString& name, int32_t fallback) const override
    {
        auto it = values.find(name.ToUtf8());
        // Only a missing name gives the fallback; a stored text that does not start with a number
        // makes std::stoi throw.
        return it == values.end() ? fallback : std::stoi(it->second);
    }
    double GetDouble(const CString& name, double fallback) const override
    {
        auto it = values.find(name.ToUtf8());
        return it == values.end() ? fallback : std::stod(it->second);
    }
    CString GetString(const CString& name, const CString& fallback) const override
    {
        auto it = values.find(name.ToUtf8());
        return it == values.end() ? fallback : CString(it->second.c_str());
    }
    void SetInt(const CString& name, int32_t v) override { values[name.ToUtf8()] = std::to_string(v); }
    // std::to_string keeps six decimals, so 0.0000001 reads back as 0.
    void SetDouble(const CString& name, double v) override { values[name.ToUtf8()] = std::to_string(v); }
    void SetString(const CString& name, const CString& v) override { values[name.ToUtf8()] = v.ToUtf8(); }
};
