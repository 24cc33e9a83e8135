#pragma once

// The engine's live run control: the run's progress callback asks for the instance just placed
// and the sheet being filled, and steers the two-position sheet through its stages. An engine
// without these calls gets the fallbacks of NestProgress.cpp, which answer 0; the run then takes
// its instances from the nested sheet's inquiries.

#include "engine/api/zorafit.h"

extern "C" {

int NInqLastNestedPart(int* partIndex, int* instanceIndex);
int NInqLastNestedPartType(int partIndex, char* name, int* instances);
int NInqCurrentSheet(char* name, int* sheetNumber, int* rectangular, double* length, double* width, double* collar,
                     double* sheetArea, int* partTypes, double* partArea, double* cutArea, double* nestedLength,
                     double* nestedWidth);
int NSetCurrentSheetLocalArea(double xMin, double yMin, double xMax, double yMax);
int NCommitNestedOrientation(int type, int argument);

} // extern "C"
