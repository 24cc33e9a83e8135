#pragma once

// The order run and its result inquiries, the calls of the engine's call interface the nesting
// run makes besides those engine/api/zorafit.h already declares; declared with the same
// signatures, so the two agree once the interface carries them all.

#include "engine/api/zorafit.h"

extern "C" {

int NNestOrder(void);
int NInqLastNestedPart(int* partIndex, int* instanceIndex);
int NInqLastNestedPartType(int partIndex, char* name, int* instances);
int NInqNestedInstance(int partIndex, int instanceIndex, double* xll, double* yll, double* xMatrix, double* yMatrix,
                       double* boxLength, double* boxWidth, double* angle, int* mirror, int* id);
int NInqNestedSheet(char* name, int* sheetNumber, int* rectangular, double* length, double* width, double* collar,
                    double* sheetArea, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                    double* nestedWidth);
int NInqCurrentSheet(char* name, int* sheetNumber, int* rectangular, double* length, double* width, double* collar,
                     double* sheetArea, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                     double* nestedWidth);
int NInqNestedParameters(double* resolution, double* cutterDiameter, double* clearance, double* partOffset,
                         double* sheetOffset);
int NInqCommonEdgeCount(int* count);
int NInqCommonEdge(int index, int* id1, double* x1, double* y1, double* x2, double* y2, int* id2, double* u1,
                   double* v1, double* u2, double* v2);
int NSetCurrentSheetLocalArea(double xMin, double yMin, double xMax, double yMax);
int NCommitNestedOrientation(int type, int argument);

} // extern "C"
