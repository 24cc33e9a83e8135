#pragma once

#include <QDialog>
#include <QPushButton>

#include <array>
#include <cstdint>

namespace tarnex::ui {

// The 20 colours of the colour buttons' palette, held once for the program run, with a use rank
// per colour: 1 used last, 20 used longest ago.
class CColorPalette {
public:
    static constexpr int kSize = 20;
    static CColorPalette& Instance();

    uint32_t Colour(int index) const { return colours_[size_t(index)]; }
    int Rank(int index) const { return ranks_[size_t(index)]; }
    // Cell `index` chosen: the colours used since it move back one rank, it becomes rank 1.
    void Use(int index);
    // A colour from the full colour dialog: its cell when it is in the palette, else it replaces
    // the colour used longest ago; that cell is then used. Returns the cell.
    int UseCustom(uint32_t colour);
    // The start state: the 20 static system colours and their ranks.
    void Reset();

private:
    CColorPalette() { Reset(); }
    std::array<uint32_t, kSize> colours_{};
    std::array<int, kSize> ranks_{};
};

// The palette pop-up: 20 cells and "Other...". Ends with OK and the chosen cell.
class CColorBtnDlg : public QDialog {
public:
    explicit CColorBtnDlg(QWidget* parent = nullptr);
    int Chosen() const { return chosen_; }
    // What a click on cell `index` (0 to 19) does.
    void ChooseCell(int index);
    // What the full colour dialog's OK with `colour` does.
    void ChooseOther(uint32_t colour);
    QPushButton* Cell(int index) const { return cells_[size_t(index)]; }

private:
    std::array<QPushButton*, CColorPalette::kSize> cells_{};
    int chosen_ = -1;
};

// A button showing a colour swatch; a click opens the palette and the chosen colour becomes the
// button's.
class CColorBtn : public QPushButton {
public:
    explicit CColorBtn(QWidget* parent = nullptr);
    uint32_t Colour() const { return colour_; }
    void SetColour(uint32_t colour);
    // Places the pop-up under the button (above it or moved left where the screen ends) and runs
    // it; the colour changes on OK.
    void OpenPalette();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    uint32_t colour_ = 0;
};

} // namespace tarnex::ui
