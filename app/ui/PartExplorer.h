#pragma once

#include "platform/CString.h"

#include <QDockWidget>

#include <functional>
#include <memory>
#include <vector>

class CConfigData;
class CLaserReg;
class CPart;
class CSettingsStore;
class QFileSystemModel;
class QLabel;
class QListWidget;
class QPainter;
class QTabWidget;

namespace tarnex::part {
struct CPartServices;
}

namespace tarnex::app {

class CExplorerTree;

// The docking pane that finds part and group files: the parts opened most recently as thumbnails
// ("Recent Parts", newest first) and a folder tree that shows only part and group files
// ("Explorer"), with the selected part's path, size and material below. Double-clicking a file
// opens it as a document; dragging a recent part hands its file to the window it is dropped on.
class CPartExplorer : public QDockWidget {
public:
    using OpenFile = std::function<void(const CString& path)>;
    using NetworkTest = std::function<bool(const QString& path)>;
    CPartExplorer(CLaserReg& settings, const CConfigData& config, const part::CPartServices& services, OpenFile open,
                  QWidget* parent = nullptr);
    ~CPartExplorer() override;

    // The stored history added oldest first, so that the newest ends on top; the stored list
    // itself is left as it is.
    void FillHistory();
    // Puts a part file on top of the history (moving it when it is there, the oldest dropping out
    // beyond "Part History Max"). A file that does not load as a part with its picture is not
    // listed. With `save` the settings' history becomes the listed paths.
    void AddToHistory(const CString& path, bool save);
    // The paths listed, newest first.
    std::vector<CString> HistoryPaths() const;

    // The part shown below the tabs; nothing shown for a path that does not load as a part.
    void ShowPart(const CString& path);
    void ClearPart();
    // Lengths in the texts follow the frame's display units.
    void SetInches(bool inches);
    // The shown part drawn to fit a preview of that size, in the "Part Preview" colours.
    void DrawPreview(QPainter& painter, int width, int height) const;

    // The folder last selected in the tree is selected again, as "Part Explorer Restore Mode"
    // allows: 0 never, 1 unless it lies on a network file system, 2 always.
    void RestoreLastPath(const CSettingsStore& store, const NetworkTest& isNetwork = IsNetworkPath);
    // Nothing restored: the tree opens on the parts folder (the home folder when it has none),
    // with nothing selected.
    void ShowStartFolder();
    // The tree's selected item stored for the next start; nothing selected leaves the stored one.
    void StoreLastPath(CSettingsStore& store) const;
    static bool IsNetworkPath(const QString& path);

    QTabWidget* Tabs() const { return tabs_; }
    QListWidget* History() const { return history_; }
    CExplorerTree* Tree() const { return tree_; }
    QWidget* Preview() const { return preview_; }
    QLabel* SizeText() const { return size_; }
    QLabel* MaterialText() const { return material_; }
    QLabel* PathText() const { return path_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void RebuildList(const CString& selected);
    void UpdateInfo();
    void OnTabChanged(int index);

    CLaserReg& settings_;
    const CConfigData& config_;
    const part::CPartServices& services_;
    OpenFile open_;
    QTabWidget* tabs_ = nullptr;
    QListWidget* history_ = nullptr;
    CExplorerTree* tree_ = nullptr;
    QWidget* preview_ = nullptr;
    QLabel* path_ = nullptr;
    QLabel* size_ = nullptr;
    QLabel* material_ = nullptr;
    struct Listed;
    std::vector<std::unique_ptr<Listed>> entries_;
    int sequence_ = 1;
    bool inches_ = true;
    bool previewValid_ = false;
    CString previewPath_;
    std::unique_ptr<CPart> previewPart_;
};

} // namespace tarnex::app
