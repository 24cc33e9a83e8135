#pragma once

#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QPushButton;

namespace tarnex::ui {
class CSortingListCtrl;
}
namespace tarnex::nestui {
class CGroupDocument;
}

namespace tarnex::nestui::ui {

// The group editor's pane: the member list ("Part Name", and "Quantity" for a plain group), the
// buttons, the group's check boxes and its rotation step and grain. What the buttons do is the
// frame's; the boxes store into the document as the user sets them.
class CGroupBar : public QWidget {
public:
    enum : int {
        kList = 1380,
        kAdd = 1348,
        kDelete = 1349,
        kEdit = 1386,
        kOpenPart = 1387,
        kImport = 1350,
        kStructured = 1390,
        kSpanSheets = 1391,
        kPartsOutside = 1392,
        kRotation = 1393,
        kGrain = 1394,
    };

    explicit CGroupBar(CGroupDocument& doc, QWidget* parent = nullptr);

    // The list and the boxes again from the document.
    void Fill();
    // The member's row becomes current (-1: none).
    void SelectMember(int index);
    // The member of the current row, -1 for none.
    int SelectedMember() const;
    template <class T> T* Control(int id) const { return findChild<T*>(QStringLiteral("id%1").arg(id)); }

    std::function<void()> OnAdd, OnDelete, OnEdit, OnOpenPart, OnImport;
    std::function<void(int index)> OnSelected;
    std::function<void(bool structured)> OnStructured;

private:
    // Enabling, the first check box's text and the list's columns for the kind of group.
    void ShowKind();

    CGroupDocument& doc_;
    tarnex::ui::CSortingListCtrl* list_ = nullptr;
    QCheckBox* structured_ = nullptr;
    QCheckBox* span_ = nullptr;
    QCheckBox* outside_ = nullptr;
    QComboBox* rotation_ = nullptr;
    QComboBox* grain_ = nullptr;
    bool filling_ = false;
};

} // namespace tarnex::nestui::ui
