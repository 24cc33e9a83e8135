/*
 * Matches a drawing's layers to the mapping rows of the part properties, proposes output names and
 * converts a list of drawings one after another. The row functions work on the list in the
 * properties, which owns the rows; the pointers they return point into it and are of use only
 * while the row stays there. FillLayerRows adds rows with the default process and
 * RemoveDefaultRows takes such rows out again. ConvertBatch names each output through
 * ProposedOutputName, reads and converts the drawing, and asks after a failure whether to go on.
 */
#include "cad/CadBatch.h"

#include "platform/Interaction.h"
#include "platform/Path.h"
#include "platform/StringTable.h"

std::vector<CLayerItem*> FillLayerRows(CDefaultPartProps& props, const CTypedPtrList<CLayerItem>& drawingLayers)
{
    std::vector<CLayerItem*> rows;
    for (const CLayerItem* layer : drawingLayers) {
        if (!layer->Flag)
            continue;
        CLayerItem* row = nullptr;
        // The first match wins. Two drawing layers named "Cut" and "CUT" therefore share one row,
        // and its pointer appears twice in the result.
        for (CLayerItem* r : props.Layers)
            if (r->Name.EqualsNoCase(layer->Name)) {
                row = r;
                break;
            }
        if (!row) {
            auto added = std::make_unique<CLayerItem>();
            added->Name = layer->Name;
            added->Flag = layer->Flag;
            added->Process = props.ProcessIdx;
            row = added.get();
            props.Layers.AddTail(std::move(added));
        }
        rows.push_back(row);
    }
    return rows;
}

CLayerItem* InsertLayerRow(CDefaultPartProps& props)
{
    auto row = std::make_unique<CLayerItem>();
    CLayerItem* made = row.get();
    props.Layers.AddTail(std::move(row));
    return made;
}

bool DeleteLayerRow(CDefaultPartProps& props, const CLayerItem* row)
{
    POSITION pos = row ? props.Layers.Find(row) : nullptr;
    if (!pos)
        return false;
    props.Layers.RemoveAt(pos);
    return true;
}

void RemoveDefaultRows(CDefaultPartProps& props)
{
    for (POSITION pos = props.Layers.GetHeadPosition(); pos;) {
        // GetNext moves `pos` on before the removal, so the walk no longer stands on the row that
        // goes.
        const POSITION here = pos;
        const CLayerItem* row = props.Layers.GetNext(pos);
        if (row->Process == props.ProcessIdx)
            props.Layers.RemoveAt(here);
    }
}

CString ProposedOutputName(const CString& drawingPath, const CString& folder, int convertTo)
{
    CString name = tarnex::FileNamePart(drawingPath);
    // Only the last extension goes: "a.b.dxf" becomes "a.b.prt", and a name without a dot just
    // gains the ending.
    const int dot = name.ReverseFind(u'.');
    if (dot >= 0)
        name = name.Left(dot);
    name += CString(convertTo == kConvertToSheet ? u".sht" : u".prt");
    // Without a folder of its own the output goes beside the drawing, not wherever the program
    // was started.
    const CString into = folder.IsEmpty() ? tarnex::FolderPart(drawingPath) : folder;
    return into.IsEmpty() ? name : tarnex::JoinPath(into, name);
}

std::vector<CadBatchResult> ConvertBatch(const std::vector<CString>& drawings, const CString& folder,
                                         const CadConvertSettings& settings, const CadReadOptions& options,
                                         const CadConvertContext& context, const CadBatchProgress* progress)
{
    std::vector<CadBatchResult> results;
    // One reader serves the whole batch, so its lists and extents are reset after each drawing,
    // whether it was converted or not; otherwise one drawing's state would be carried into the
    // next.
    CCadFile drawing;
    for (const CString& path : drawings) {
        if (progress && progress->StopRequested && progress->StopRequested())
            break;
        if (progress && progress->Status)
            progress->Status(CString::Formatted(u"Converting File : %s", path));
        CadBatchResult r;
        r.Drawing = path;
        r.Output = ProposedOutputName(path, folder, settings.ConvertTo);
        const CadReadResult read =
            tarnex::cad::DrawingKind(path, {}) == "IGES" ? drawing.ReadIges(path) : drawing.ReadDxfDwg(path, options);
        // A drawing that could not be read is reported in the reader's words, not as one without
        // entities.
        // A drawing that declares its unit is converted in it; the batch's unit is for the others.
        if (read && drawing.UnitDeclared()) {
            // The unit is changed in a copy, so that one drawing's unit does not carry over to the
            // drawings after it.
            CadConvertSettings own = settings;
            own.Units = drawing.Inch;
            r.Status = drawing.ConvertToPart(path, r.Output, own, context);
        } else if (read) {
            r.Status = drawing.ConvertToPart(path, r.Output, settings, context);
        } else
            r.ReadMessage = read.detail.IsEmpty() ? CString(u"The drawing could not be read.") : read.detail;
        drawing.ClearLists();
        drawing.ResetExtents();
        // Stored before the question is asked, so a failed drawing is in the results even when the
        // answer ends the batch. After a stop the results are shorter than the list of drawings.
        results.push_back(r);
        // A drawing that could not be read still has status 0 here, so this test relies on Success
        // being another value.
        if (r.Status == CadStatus::Success)
            continue;
        CString question = read ? CString::FromUtf8(std::string(tarnex::StringTableText(r.Status))) : r.ReadMessage;
        question += CString(u" \r\n ");
        question += path;
        question += CString(u" not converted");
        if (!context.Interaction->AskYesNo(question, true))
            break;
    }
    return results;
}
