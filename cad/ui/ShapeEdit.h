#pragma once

#include "cad/CadServices.h"
#include "cad/shapes/ShapeEditModel.h"
#include "platform/ui/DialogBase.h"

#include <QImage>
#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace tarnex::cad::ui {

// The live preview of the shape library: the drawing on light blue over a dotted grid of one
// inch or 20 mm.
class CShapePreview : public QWidget {
public:
    explicit CShapePreview(const CShapeEditModel& model, QWidget* parent = nullptr);
    QImage Render(QSize size) const;
    QSize sizeHint() const override { return {280, 220}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Paint(QPainter& painter, QSize size) const;
    const CShapeEditModel& model_;
};

// A picture of a shape's drawing, for the list's thumbnails and the shape's picture.
QImage ShapePicture(const CShape& shape, QSize size);

// "Shape Library": the 24 shapes with their pictures, the values of the one shown with a live
// preview and its size, and the material. "Create Part" names a part file and converts the
// shape into it; the dialog ends (1) only when the part was written.
class CShapeEdit : public tarnex::ui::CDialogBase {
public:
    CShapeEdit(const CCadServices& services, IInteraction& interaction, bool inchDisplay, QWidget* parent = nullptr);

    CShapeEditModel& Model() { return model_; }
    // The part file written, after OK.
    const CString& FilePath() const { return filePath_; }
    QListWidget* List() const { return list_; }
    CShapePreview* Preview() const { return preview_; }

    // How the part file is named: the proposed name and the folder to start in; empty for
    // Cancel. The save dialog unless a caller puts in its own.
    std::function<CString(const CString& proposed, const CString& folder)> ChoosePath;
    // Closes a window open on the part file, before the file is written anew.
    std::function<void(const CString& path)> CloseOpenPart;

    bool OnInitDialog() override;
    void DoDataExchange(tarnex::ui::CDataExchange& dx) override;
    void UpdateControls() override;
    void OnOK() override;

private:
    void ShowShape(int index);
    void ValueTyped(int index, const QString& text);
    void ValueLeft(int index);
    void Refresh();

    CCadServices services_;
    IInteraction& interaction_;
    CShapeEditModel model_;
    CString filePath_;
    QListWidget* list_ = nullptr;
    QLabel* picture_ = nullptr;
    QLabel* name_ = nullptr;
    QLabel* size_ = nullptr;
    QComboBox* material_ = nullptr;
    CShapePreview* preview_ = nullptr;
    std::array<QLineEdit*, CShape::kParameters> edits_{};
    std::array<QLabel*, CShape::kParameters> labels_{};
    std::array<QLabel*, CShape::kParameters> units_{};
    bool loading_ = false;
};

} // namespace tarnex::cad::ui
