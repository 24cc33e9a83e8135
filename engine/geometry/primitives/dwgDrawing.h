#pragma once

// Making and sizing drawings and entity lists, the names of the profile kinds, and the fields a
// new profile starts from. A drawing owns its profiles and they own their entity lists, so
// releasing a drawing releases everything in it.

#include <memory>

#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// Sizes of the lists the drawing code makes.
inline constexpr int dwgDrawingPage = 100;
inline constexpr int dwgDrawingCapacity = 15000;
// The most profiles a drawing takes from the drawing input or an append.
inline constexpr int dwgProfileLimit = 15000;
inline constexpr int dwgAppendLimit = 14999;
inline constexpr int dwgAssemblyPage = 50;
inline constexpr int dwgAssemblyCapacity = 40000;

// Page size and capacity of a paged list for n elements: side = trunc(ceil(sqrt(n) / 4)) + 1,
// page side, capacity 16 side^2, always above n. Gives 1.
int nestPagedSizeForCount(int n, int& pageSize, int& capacity);

std::unique_ptr<nestDrawing> dwgNewDrawing(int pageSize = dwgDrawingPage, int capacity = dwgDrawingCapacity);
std::unique_ptr<profileEntityList> dwgNewEntityList(int pageSize, int capacity);
// An entity list sized for n entities by the sizing rule.
std::unique_ptr<profileEntityList> dwgNewEntityListFor(int n);

// "HOLES", "BOUNDARIES", "PUNCHES", "LEADENTS" (kinds 0 to 4), else null.
const char* dwgProfileKindName(int kind);

// A profile with the fields every new profile starts from and no entity list.
nestPartProfile dwgNewProfile();
// A line, circle or arc with the defaults of the drawing input.
profileEntity geomMakeLine(double x1, double y1, double x2, double y2);
profileEntity geomMakeCircle(double cx, double cy, double r);

// An entity list's entities copied whole into a new list of the given size.
std::unique_ptr<profileEntityList> dwgCopyEntities(const profileEntityList& source, int pageSize, int capacity);
// A new profile carrying kind, punch, offset, inputType, leadAngle, memberNo and instanceNo; the
// other numbers 0 and no entity list.
nestPartProfile dwgProfileSevenValues(const nestPartProfile& source);
// A profile copied whole: every field, a new entity list of the source list's size.
nestPartProfile dwgCopyProfileWhole(const nestPartProfile& source);
// A drawing copied whole, with the source's page size and capacity.
std::unique_ptr<nestDrawing> dwgCopyDrawing(const nestDrawing& source);

} // namespace zorafit
