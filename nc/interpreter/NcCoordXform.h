#pragma once

// Program coordinates to machine coordinates: work and external offsets, the G92 shift, the G52
// local offset, the G68 rotation, the G51 scaling and the unit factor. Lengths are stored in
// inches; getters give program units unless stored units are asked for.
class CNcCoordXform {
public:
    // The single-precision value of 25.4 that the metric unit factor is.
    static constexpr double kMetricFactor = 25.399999618530273;

    void Reset();
    void Recompute();
    void Apply(double x, double y, double& outX, double& outY) const;
    void Inverse(double x, double y, double& outX, double& outY) const;
    bool IsMirrored() const { return scaleX_ * scaleY_ < 0; }
    // Scales a radius by the larger scale and the unit factor; returns IsMirrored.
    bool ScaleRadius(double& r) const;

    void SetLocalOffset(double x, double y);
    void AddShift(double dx, double dy);
    void SetExternalOffset(double x, double y);
    void SetWorkOffset(int n, double x, double y);
    void SelectWorkOffset(int n);
    void SetRotation(double angle, double cx, double cy);
    void SetScale(double sx, double sy, double cx, double cy);
    void SetUnitFactor(double u);
    void SetG153(bool on) { g153_ = on; }
    // Kilopascals to psi in metric mode (with 6.892), the value as it is in inch mode.
    double ConvertPressure(double value) const;

    double GetUnitFactor() const { return unit_; }
    bool GetG153() const { return g153_; }
    int GetSelectedWorkOffset() const { return selected_; }
    void GetExternalOffset(double& x, double& y, bool stored = false) const;
    bool GetWorkOffset(int n, double& x, double& y, bool stored = false) const;
    void GetTotalOffset(double& x, double& y, bool stored = false) const;
    void GetShift(double& x, double& y, bool stored = false) const;
    void GetLocalOffset(double& x, double& y, bool stored = false) const;
    double GetRotationAngle() const { return angle_; }
    void GetRotationCentre(double& x, double& y, bool stored = false) const;
    void GetScale(double& sx, double& sy) const
    {
        sx = scaleX_;
        sy = scaleY_;
    }
    void GetScaleCentre(double& x, double& y, bool stored = false) const;

private:
    double Out(double v, bool stored) const { return stored ? v : v * unit_; }

    double localX_ = 0, localY_ = 0;
    double shiftX_ = 0, shiftY_ = 0;
    double externalX_ = 0, externalY_ = 0;
    double workX_[6] = {}, workY_[6] = {};
    int selected_ = 1;
    double angle_ = 0, rotX_ = 0, rotY_ = 0;
    double scaleX_ = 1, scaleY_ = 1, scaleCx_ = 0, scaleCy_ = 0;
    double unit_ = 1.0;
    bool g153_ = false;
    double a_ = 1, b_ = 0, c_ = 0, d_ = 0, e_ = 1, f_ = 0;
};
