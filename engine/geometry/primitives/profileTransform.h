#pragma once

// Rotating, moving, mirroring and mapping points, entities, entity lists and drawings. Angles in
// degrees, positive counter-clockwise. The rotate, translate and matrix forms write new records
// and leave the source as it was; the mirror of one entity works on it in place.

#include "engine/geometry/primitives/nestPartProfile.h"

namespace zorafit {

// Row r gives coordinate r of the image: m[r][0] x + m[r][1] y + m[r][2] z + m[r][3], z = 0.
struct affineMatrix {
    double m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
};

inline constexpr int mirrorAboutHorizontal = 1; // the line y = c
inline constexpr int mirrorAboutVertical = 2;   // the line x = c

int geoRotatePoint(double x, double y, const Dpoint2& centre, double angle, Dpoint2& out);
int geoRotateTwoPoints(double x1, double y1, double x2, double y2, const Dpoint2& centre, double angle, Dpoint2& out1,
                       Dpoint2& out2);
// out = (x + P.x - Q.x, y + P.y - Q.y).
int geoTranslatePoint(double x, double y, const Dpoint2& p, const Dpoint2& q, Dpoint2& out);
int geoTranslateTwoPoints(double x1, double y1, double x2, double y2, const Dpoint2& p, const Dpoint2& q, Dpoint2& out1,
                          Dpoint2& out2);
void geoTransformPoint(const affineMatrix& matrix, Dpoint2& point);

void entityRotate(const profileEntity& e, const Dpoint2& centre, double angle, profileEntity& out);
// The rotation of entityRotate with its cosine and sine taken once, for many entities.
class entityRotation {
public:
    entityRotation(const Dpoint2& centre, double angle);
    void operator()(const profileEntity& e, profileEntity& out) const;

private:
    Dpoint2 centre_;
    double cos_;
    double sin_;
};
void entityTranslate(const profileEntity& e, const Dpoint2& p, const Dpoint2& q, profileEntity& out);
void entityTransform(const affineMatrix& matrix, const profileEntity& e, profileEntity& out);
void entityMirror(profileEntity& e, double c, int type);

std::unique_ptr<profileEntityList> entityListRotate(const profileEntityList& list, const Dpoint2& centre, double angle);
std::unique_ptr<profileEntityList> entityListTranslate(const profileEntityList& list, const Dpoint2& p,
                                                       const Dpoint2& q);
std::unique_ptr<profileEntityList> entityListTransform(const profileEntityList& list, const affineMatrix& matrix);
std::unique_ptr<profileEntityList> entityListMirror(const profileEntityList& list, double c,
                                                    int type = mirrorAboutVertical);

// Profile i of the destination gets the transformed entities and the source's kind, punch,
// offset, memberNo and instanceNo; its count becomes the source's.
void profileListRotate(const nestDrawing& drawing, const Dpoint2& centre, double angle, nestDrawing& destination);
void profileListTranslate(const nestDrawing& drawing, const Dpoint2& p, const Dpoint2& q, nestDrawing& destination);
void profileListTransform(const nestDrawing& drawing, const affineMatrix& matrix, nestDrawing& destination);
void profileListTransformCopy(const nestDrawing& drawing, double c, nestDrawing& destination,
                              int type = mirrorAboutVertical);
// Reverses every profile in place, so that mirrored contours keep their running direction.
void profileListRebuild(nestDrawing& drawing);

} // namespace zorafit
