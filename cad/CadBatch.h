#pragma once

#include "cad/CadFile.h"
#include "cad/DxfConvert.h"

#include <functional>
#include <vector>

// The headless halves of the conversion dialog, its layer grid and the batch import.

// The mapping rows the layer grid shows for a drawing: for every layer that is switched on, the
// first row of its name (without case), a new row with the default process when there is none.
// Returns the rows in the drawing's order; the new rows are appended to the properties' list.
std::vector<CLayerItem*> FillLayerRows(CDefaultPartProps& props, const CTypedPtrList<CLayerItem>& drawingLayers);
// "Insert": a new row with an empty name, process 0, switched on.
CLayerItem* InsertLayerRow(CDefaultPartProps& props);
// "Delete": removes the row; nothing happens for a row the list does not hold.
bool DeleteLayerRow(CDefaultPartProps& props, const CLayerItem* row);
// On OK the rows that repeat the default process are removed before the properties are stored.
void RemoveDefaultRows(CDefaultPartProps& props);

// The output name the dialog proposes: the folder + the drawing's name + ".prt" or ".sht"; with no
// folder, the drawing's own.
CString ProposedOutputName(const CString& drawingPath, const CString& folder, int convertTo);

// One file of a batch and what became of it: the conversion's status, or for a drawing that could
// not be read 0 and the reader's message.
struct CadBatchResult {
    CString Drawing;
    CString Output;
    int Status = 0;
    CString ReadMessage;
};

// What a batch tells while it runs and how it is stopped: the status line before each file
// ("Converting File : %s"), and a stop asked for, seen after the file at work.
struct CadBatchProgress {
    std::function<void(const CString& status)> Status;
    std::function<bool()> StopRequested;
};

// Converts every drawing with the same settings into `folder`. A failure asks
// "%s \r\n %s not converted" (the status text, or the reader's message for a drawing that could
// not be read, and the path): yes goes on, no ends the batch. The files converted before stay
// written.
std::vector<CadBatchResult> ConvertBatch(const std::vector<CString>& drawings, const CString& folder,
                                         const CadConvertSettings& settings, const CadReadOptions& options,
                                         const CadConvertContext& context, const CadBatchProgress* progress = nullptr);
