#pragma once

#include <string>

namespace tarnex::cad {

// DWG drawings are read by LibreDWG under Node.js: the npm package @mlightcad/libredwg-web in a
// folder of the build and our script cad/dwg/dwg-to-dxf.mjs, which writes the drawing's entities
// as a DXF file that the DXF reader then opens. tools/install-deps.sh installs all three.
struct DwgReaderPlace {
    std::string node;   // the Node.js program, found on PATH ("node", else "nodejs"); empty when none
    std::string folder; // the folder the package was installed into
    std::string script; // dwg-to-dxf.mjs
};

// Where the reader is: TARNEX_NODE, TARNEX_DWG_READER and TARNEX_DWG_SCRIPT when set, else Node.js
// on PATH and the places the build was made with.
DwgReaderPlace FindDwgReader();

// What is missing of the reader, in one sentence naming what to install; empty when it is all there.
std::string MissingDwgReader(const DwgReaderPlace& place);

// Runs the reader on a DWG file: true with the DXF text in `dxf`, else false with the reason in
// `message`. The reader runs with its own arguments, no shell between, and is stopped after
// `seconds`.
bool DwgToDxf(const DwgReaderPlace& place, const std::string& dwgPath, std::string& dxf, std::string& message,
              int seconds = 300);

} // namespace tarnex::cad
