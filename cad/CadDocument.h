#pragma once

#include "cad/CadFile.h"
#include "cad/DxfReader.h"
#include "platform/Document.h"

#include <vector>

namespace tarnex::cad {

// The drawing kinds' templates: DXF, DWG and IGES drawings.
inline constexpr int kDxfTemplateId = 129;
inline constexpr int kDwgTemplateId = 149;
inline constexpr int kIgesTemplateId = 164;

// An opened DXF, DWG or IGES drawing: the drawing model and the file it came from. Selection and
// layer switches change the model in memory only; a drawing is never written back.
class CCadDocument : public CDocumentBase {
public:
    // What changed beyond the base's kinds.
    enum : int {
        kChangeSelection = 1, // selected flags (the item is -1: repaint the changed boxes)
        kChangeLayers = 2,    // layers switched on or off
        kChangeUnits = 3,     // the drawing's inch flag
    };

    // `cadUnits` is the settings' "CAD Units", the drawing's unit until a read says otherwise.
    CCadDocument(int templateId, const CadReadOptions& options, int cadUnits);

    CCadFile& Drawing() { return drawing_; }
    const CCadFile& Drawing() const { return drawing_; }
    bool IsIges() const { return TemplateId() == kIgesTemplateId; }

    // Reads the drawing by its kind: kStatusSuccess, else 130 for a DXF or DWG drawing and the IGES reader's
    // own message for an IGES one; the messages a failed read shows, in order, are in
    // LoadMessages. The drawing is then empty. A drawing read with damaged entities left out
    // loads, with the reader's warning as its one message.
    int Load(const CString& path) override;
    const std::vector<CString>& LoadMessages() const { return loadMessages_; }

    // Save and Save As do nothing.
    bool CanSave() const override { return false; }
    int Save(const CString& path) override;

    // Whether the drawing holds texts, and whether a conversion gets them: texts and "Display
    // text" on.
    bool HasText() const { return !drawing_.Texts.IsEmpty(); }
    bool ConversionHasText(bool showText) const { return HasText() && showText; }

    // The drawing's extents in inches or drawing units.
    void Extents(double& width, double& height, bool inInches) const;

private:
    CCadFile drawing_;
    CadReadOptions options_;
    std::vector<CString> loadMessages_;
};

} // namespace tarnex::cad
