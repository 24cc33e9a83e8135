#pragma once

#include <QWidget>

#include <cstdint>
#include <vector>

namespace tarnex::ui {

// The spinning busy indicator: spokes around a centre, the last third darkening while it runs.
class CLoadingCircle : public QWidget {
public:
    explicit CLoadingCircle(QWidget* parent = nullptr);

    void SetSpokeCount(int count);
    void SetOuterRadius(int radius);
    void SetInnerRadius(int radius);
    void SetSpokeThickness(int thickness);
    // A colour 0x00BBGGRR, kept opaque.
    void SetColor(uint32_t colour);
    void SetActive(bool active);
    // Turns the circle on on first use, then by one spoke.
    void Step();

    bool IsActive() const { return active_; }
    int RotationIndex() const { return rotation_; }
    // Degrees of each spoke, and each spoke's colour as 0xAARRGGBB.
    const std::vector<int>& Angles() const { return angles_; }
    const std::vector<uint32_t>& Colours() const { return colours_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    void Rebuild();

    bool active_ = false;
    int spokes_ = 9;
    int thickness_ = 3;
    int rotation_ = 0;
    int outer_ = 7;
    int inner_ = 6;
    uint32_t colour_ = 0xFF00FF00; // 0xAARRGGBB
    std::vector<uint32_t> colours_;
    std::vector<int> angles_;
};

} // namespace tarnex::ui
