#pragma once

// One cutting-process record of the process library for a material and process slot, as the part
// model reads it for its end-of-cut planning. The process subsystem implements it.
namespace tarnex::part {

class ICutProcess {
public:
    virtual ~ICutProcess() = default;
    // Length units per minute.
    virtual int GetCutFeedrate() const = 0;
    // Seconds.
    virtual double GetPrecutDwellTime() const = 0;
    virtual double GetPierceTime() const = 0;
};

} // namespace tarnex::part
