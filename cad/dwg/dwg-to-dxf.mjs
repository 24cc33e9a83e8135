// Reads a DWG drawing with LibreDWG (the npm package @mlightcad/libredwg-web, built to
// WebAssembly) and writes the entities the program's DXF reader takes as a DXF file: lines, arcs,
// circles, polylines with their bulges, ellipses, splines, texts, multi-line texts, blocks and
// their inserts on their layers, the text styles' fonts and the header's units. Everything else
// (dimensions, hatches, solids, images) is left out, as the DXF reader leaves it out.
//
//   node dwg-to-dxf.mjs READER_FOLDER DRAWING.dwg OUT.dxf
//
// READER_FOLDER is the folder the package was installed into (its node_modules). Exit 0 with the
// DXF written; 2 with one line on standard error saying why not.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { pathToFileURL } from 'node:url';

const [readerFolder, input, output] = process.argv.slice(2);
if (!readerFolder || !input || !output) {
  process.stderr.write('usage: node dwg-to-dxf.mjs READER_FOLDER DRAWING.dwg OUT.dxf\n');
  process.exit(2);
}
// The library speaks on the console; none of it is the drawing.
console.log = console.info = console.warn = () => {};

function fail(text) {
  process.stderr.write(text + '\n');
  process.exit(2);
}

const packageFolder = join(readerFolder, 'node_modules', '@mlightcad', 'libredwg-web');
let LibreDwg;
try {
  ({ LibreDwg } = await import(pathToFileURL(join(packageFolder, 'dist', 'libredwg-web.js')).href));
} catch (e) {
  fail('the DWG reader @mlightcad/libredwg-web is not installed in ' + readerFolder);
}

let bytes;
try {
  bytes = readFileSync(input);
} catch (e) {
  fail('cannot read ' + input);
}

// LibreDWG's error bits from this one up are errors after which nothing read can be trusted.
const CRITICAL = 128;
let db;
try {
  const lib = await LibreDwg.create(join(packageFolder, 'wasm') + '/');
  const wasm = lib.wasmInstance;
  const name = 'drawing.dwg';
  wasm.FS.writeFile(name, new Uint8Array(bytes));
  const read = wasm.dwg_read_file(name);
  wasm.FS.unlink(name);
  if (!read.data || read.error >= CRITICAL) {
    fail('not a DWG drawing LibreDWG can read (error ' + read.error + ')');
  }
  db = lib.convert(read.data);
  lib.dwg_free(read.data);
  // Every drawing has its model space; bytes that read as none are no drawing.
  if (!(db.tables?.BLOCK_RECORD?.entries || []).some((r) => /^\*model_space$/i.test(r.name || '')))
    fail('not a DWG drawing LibreDWG can read (no model space)');
} catch (e) {
  fail('LibreDWG could not read the drawing: ' + (e && e.message ? e.message : String(e)));
}

const out = [];
const finite = (...v) => v.every((x) => typeof x === 'number' && Number.isFinite(x));
// A value line holds no line break.
const text = (s) => String(s ?? '').replace(/\r\n|\r|\n/g, ' ');
const g = (code, value) => out.push(String(code), typeof value === 'number' ? String(value) : text(value));
const deg = (radians) => (radians * 180) / Math.PI;
function point(code, p, z = true) {
  g(code, p?.x ?? 0);
  g(code + 10, p?.y ?? 0);
  if (z) g(code + 20, p?.z ?? 0);
}
function pointOk(p) {
  return p && finite(p.x, p.y, p.z ?? 0);
}
// An extrusion other than +z; LibreDWG gives (0, 0, 0) for the default of some entities.
function extrusion(e) {
  const n = e.extrusionDirection;
  if (!n || !finite(n.x, n.y, n.z) || Math.hypot(n.x, n.y, n.z) < 1e-9) return;
  if (Math.abs(n.x) < 1e-12 && Math.abs(n.y) < 1e-12 && n.z > 0) return;
  point(210, n);
}
function head(type, e, paper) {
  g(0, type);
  g(8, e.layer || '0');
  if (paper) g(67, 1);
}

function entity(e, paper) {
  switch (e.type) {
    case 'LINE':
      if (!pointOk(e.startPoint) || !pointOk(e.endPoint)) return;
      head('LINE', e, paper);
      point(10, e.startPoint);
      point(11, e.endPoint);
      extrusion(e);
      return;
    case 'CIRCLE':
      if (!pointOk(e.center) || !finite(e.radius)) return;
      head('CIRCLE', e, paper);
      point(10, e.center);
      g(40, e.radius);
      extrusion(e);
      return;
    case 'ARC':
      if (!pointOk(e.center) || !finite(e.radius, e.startAngle, e.endAngle)) return;
      head('ARC', e, paper);
      point(10, e.center);
      g(40, e.radius);
      g(50, deg(e.startAngle));
      g(51, deg(e.endAngle));
      extrusion(e);
      return;
    case 'LWPOLYLINE': {
      const vs = (e.vertices || []).filter((v) => finite(v.x, v.y));
      if (!vs.length) return;
      head('LWPOLYLINE', e, paper);
      g(90, vs.length);
      // A DWG keeps "closed" in bit 512 of the flags, a DXF in bit 1.
      g(70, (e.flag || 0) & 512 ? 1 : 0);
      if (finite(e.elevation) && e.elevation) g(38, e.elevation);
      for (const v of vs) {
        g(10, v.x);
        g(20, v.y);
        if (finite(v.bulge) && v.bulge) g(42, v.bulge);
      }
      extrusion(e);
      return;
    }
    case 'POLYLINE2D':
    case 'POLYLINE3D': {
      const vs = (e.vertices || []).filter((v) => pointOk(v) && !((v.flag || 0) & 16));
      if (!vs.length) return;
      const three = e.type === 'POLYLINE3D';
      head('POLYLINE', e, paper);
      g(66, 1);
      point(10, { x: 0, y: 0, z: three ? 0 : e.elevation || 0 });
      g(70, ((e.flag || 0) & 1) | (three ? 8 : 0));
      extrusion(e);
      for (const v of vs) {
        g(0, 'VERTEX');
        g(8, e.layer || '0');
        point(10, v);
        if (finite(v.bulge) && v.bulge) g(42, v.bulge);
        g(70, three ? 32 : 0);
      }
      g(0, 'SEQEND');
      g(8, e.layer || '0');
      return;
    }
    case 'ELLIPSE':
      if (!pointOk(e.center) || !pointOk(e.majorAxisEndPoint) || !finite(e.axisRatio, e.startAngle, e.endAngle)) return;
      head('ELLIPSE', e, paper);
      point(10, e.center);
      point(11, e.majorAxisEndPoint);
      extrusion(e);
      g(40, e.axisRatio);
      g(41, e.startAngle);
      g(42, e.endAngle);
      return;
    case 'SPLINE': {
      const knots = (e.knots || []).filter((k) => finite(k));
      const control = (e.controlPoints || []).filter(pointOk);
      const fit = (e.fitPoints || []).filter(pointOk);
      if (!control.length && fit.length < 2) return;
      head('SPLINE', e, paper);
      extrusion(e);
      g(70, e.flag || 0);
      g(71, e.degree || 3);
      g(72, control.length ? knots.length : 0);
      g(73, control.length);
      g(74, fit.length);
      if (finite(e.knotTolerance)) g(42, e.knotTolerance);
      if (finite(e.controlTolerance)) g(43, e.controlTolerance);
      if (finite(e.fitTolerance)) g(44, e.fitTolerance);
      if (pointOk(e.startTangent) && (e.startTangent.x || e.startTangent.y || e.startTangent.z)) point(12, e.startTangent);
      if (pointOk(e.endTangent) && (e.endTangent.x || e.endTangent.y || e.endTangent.z)) point(13, e.endTangent);
      if (control.length) for (const k of knots) g(40, k);
      const weighted = control.some((p) => finite(p.w) && p.w !== 1);
      for (const p of control) {
        point(10, p);
        if (weighted) g(41, finite(p.w) ? p.w : 1);
      }
      for (const p of fit) point(11, p);
      return;
    }
    case 'TEXT': {
      if (!e.startPoint || !finite(e.startPoint.x, e.startPoint.y, e.textHeight)) return;
      head('TEXT', e, paper);
      point(10, { x: e.startPoint.x, y: e.startPoint.y, z: e.elevation || 0 });
      g(40, e.textHeight);
      g(1, e.text);
      if (finite(e.rotation) && e.rotation) g(50, deg(e.rotation));
      if (finite(e.xScale) && e.xScale !== 1) g(41, e.xScale);
      if (finite(e.obliqueAngle) && e.obliqueAngle) g(51, deg(e.obliqueAngle));
      if (e.styleName) g(7, e.styleName);
      if (e.generationFlag) g(71, e.generationFlag);
      if (e.halign) g(72, e.halign);
      const aligned = e.halign || e.valign;
      if (aligned && e.endPoint && finite(e.endPoint.x, e.endPoint.y))
        point(11, { x: e.endPoint.x, y: e.endPoint.y, z: e.elevation || 0 });
      extrusion(e);
      if (e.valign) g(73, e.valign);
      return;
    }
    case 'MTEXT': {
      if (!pointOk(e.insertionPoint) || !finite(e.textHeight)) return;
      head('MTEXT', e, paper);
      point(10, e.insertionPoint);
      g(40, e.textHeight);
      if (finite(e.rectWidth)) g(41, e.rectWidth);
      g(71, e.attachmentPoint || 1);
      g(72, e.drawingDirection || 1);
      // A long text goes in pieces of 250 characters, the last one under code 1.
      const body = text(e.text);
      for (let i = 0; i + 250 < body.length; i += 250) g(3, body.slice(i, i + 250));
      g(1, body.slice(Math.floor(Math.max(0, body.length - 1) / 250) * 250));
      if (e.styleName) g(7, e.styleName);
      extrusion(e);
      if (pointOk(e.direction) && (e.direction.x || e.direction.y)) point(11, e.direction);
      else if (finite(e.rotation) && e.rotation) g(50, deg(e.rotation));
      if (e.lineSpacingStyle) g(73, e.lineSpacingStyle);
      if (finite(e.lineSpacing)) g(44, e.lineSpacing);
      return;
    }
    case 'INSERT': {
      if (!e.name || !pointOk(e.insertionPoint)) return;
      head('INSERT', e, paper);
      g(2, e.name);
      point(10, e.insertionPoint);
      for (const [code, v] of [[41, e.xScale], [42, e.yScale], [43, e.zScale]])
        if (finite(v) && v !== 1) g(code, v);
      if (finite(e.rotation) && e.rotation) g(50, deg(e.rotation));
      if (e.columnCount > 1) g(70, e.columnCount);
      if (e.rowCount > 1) g(71, e.rowCount);
      if (e.columnCount > 1 && finite(e.columnSpacing)) g(44, e.columnSpacing);
      if (e.rowCount > 1 && finite(e.rowSpacing)) g(45, e.rowSpacing);
      extrusion(e);
      return;
    }
    default:
      return; // not a kind the DXF reader takes
  }
}

const header = db.header || {};
g(0, 'SECTION');
g(2, 'HEADER');
// R2007: the strings below are UTF-8.
g(9, '$ACADVER');
g(1, 'AC1021');
for (const name of ['INSUNITS', 'MEASUREMENT'])
  if (finite(header[name])) {
    g(9, '$' + name);
    g(70, header[name]);
  }
g(0, 'ENDSEC');

g(0, 'SECTION');
g(2, 'TABLES');
g(0, 'TABLE');
g(2, 'STYLE');
for (const s of db.tables?.STYLE?.entries || []) {
  if (!s.name) continue;
  g(0, 'STYLE');
  g(2, s.name);
  g(70, 0);
  g(3, s.font || '');
}
g(0, 'ENDTAB');
g(0, 'ENDSEC');

const records = db.tables?.BLOCK_RECORD?.entries || [];
const isModel = (r) => /^\*model_space$/i.test(r.name || '');
const isPaper = (r) => /^\*paper_space$/i.test(r.name || '');
g(0, 'SECTION');
g(2, 'BLOCKS');
for (const r of records) {
  if (!r.name || isModel(r) || isPaper(r)) continue;
  g(0, 'BLOCK');
  g(8, '0');
  g(2, r.name);
  g(70, (r.flags || 0) & 0x7f);
  point(10, pointOk(r.basePoint) ? r.basePoint : { x: 0, y: 0, z: 0 });
  g(3, r.name);
  for (const e of r.entities || []) entity(e, false);
  g(0, 'ENDBLK');
  g(8, '0');
}
g(0, 'ENDSEC');

g(0, 'SECTION');
g(2, 'ENTITIES');
for (const e of db.entities || []) entity(e, false);
for (const r of records) if (isPaper(r)) for (const e of r.entities || []) entity(e, true);
g(0, 'ENDSEC');
g(0, 'EOF');

try {
  writeFileSync(output, out.join('\n') + '\n');
} catch (e) {
  fail('cannot write ' + output);
}
