#pragma once

#include "partedit/editor/SetupPane.h"
#include "platform/ui/DialogBase.h"

#include <QWidget>

#include <functional>
#include <map>
#include <vector>

class QGridLayout;
class QLabel;
class QListWidget;
class QPushButton;
class QSlider;

namespace tarnex::ui {
class CGridList;
}

namespace tarnex::partedit {

// A colour sample of a pane's legend, painted from its description.
class CSwatchWidget : public QWidget {
public:
    CSwatchWidget(const CLegendSwatch& swatch, QWidget* parent);
    void SetSwatch(const CLegendSwatch& swatch);
    const CLegendSwatch& Swatch() const { return swatch_; }
    QSize sizeHint() const override { return {24, 14}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    CLegendSwatch swatch_;
};

// One setup pane of the part window: the controls of its model's rows, texts, buttons and
// legend, and its exchange in the window's display unit. Edits of part values mark the part
// modified as they are made; choices save their row at once and apply the pane's rules.
class CPaneWidget : public QWidget, public ui::CExchangeHost {
public:
    CPaneWidget(CSetupPane& model, bool metric, QWidget* parent = nullptr);

    CSetupPane& Model() const { return model_; }
    int PaneId() const { return model_.PaneId(); }

    // The saving exchange: false, after the range message, when a value failed its check.
    bool Pull();
    // The showing exchange, after the model filled its copies; the rules follow.
    void Push();
    // Texts, buttons and enable rules again from the model.
    void Refresh();
    void SetMetric(bool metric);
    bool Metric() const { return metric_; }

    // A button was pressed; the window carries it out.
    std::function<void(int id)> ButtonPressed;
    // A choice changed the part or the pane's state; the window repaints and tells what failed
    // (a status other than kStatusSuccess).
    std::function<void(int id, int status)> Changed;
    // The animation speed moved.
    std::function<void(int speed)> SpeedChanged;

    void DoDataExchange(ui::CDataExchange& dx) override;
    void UpdateControls() override;

    QPushButton* Button(int id) const;
    QLabel* Text(int id) const;
    CSwatchWidget* SwatchOf(int id) const;
    QListWidget* ProcessList() const { return processList_; }
    ui::CGridList* NotesGrid() const { return notesGrid_; }
    QSlider* SpeedSlider() const { return speed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildProcessList(QGridLayout& grid);
    void FillProcessList();
    void BuildNotesGrid(QGridLayout& grid);
    void FillNotesGrid();
    void OnRowEdited(const CFormRow& row);
    void OnChoice(const CFormRow& row);
    void RefreshCombos();

    CSetupPane& model_;
    bool metric_;
    std::vector<CFormRow> rows_;
    std::map<int, QPushButton*> buttons_;
    std::map<int, QLabel*> texts_;
    std::map<int, CSwatchWidget*> swatches_;
    std::map<int, QLabel*> swatchTexts_;
    QListWidget* processList_ = nullptr;
    ui::CGridList* notesGrid_ = nullptr;
    QSlider* speed_ = nullptr;
    bool filling_ = false;
    // The texts of the edits as the last showing exchange wrote them.
    std::map<int, QString> loaded_;
};

} // namespace tarnex::partedit
