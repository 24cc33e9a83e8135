// Prints the geometry the part model computes for a part file, for the independent check in
// check_geometry.py: one record per line.
//   feature I area A length L extents MINX MINY MAXX MAXY
//   corner I J ANGLE
//   part area A raw R size SX SY
//   inside I X Y 0|1      (every feature, on a grid over the part)
//   hit X Y I             (nearest feature within the tolerance, -1 for none)

#include "part/Part.h"
#include "platform/StatusCodes.h"
#include "platform/Transform2D.h"

#include <cstdio>
#include <vector>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: part_geometry_probe FILE HIT_TOLERANCE\n");
        return 1;
    }
    CPart part;
    const int status = part.Load(CString(argv[1]), true).status;
    if (status != tarnex::kStatusSuccess) {
        std::fprintf(stderr, "load failed: %d\n", status);
        return 2;
    }
    const float tol = std::strtof(argv[2], nullptr);
    std::vector<CPartFeature*> features;
    for (CPartFeature* f : part.Features)
        features.push_back(f);
    features.push_back(part.Outline.get());

    CTransform2D identity;
    identity.Set(1, 0, 0, 0, 0);
    for (size_t i = 0; i < features.size(); ++i) {
        CPartFeature& f = *features[i];
        f.UpdateExtents(part.Services(), true, false);
        f.ComputeArea();
        std::printf("feature %zu area %.9f length %.9f extents %.9f %.9f %.9f %.9f\n", i, f.Area, f.CutLength(),
                    f.Extents.MinX, f.Extents.MinY, f.Extents.MaxX, f.Extents.MaxY);
        int j = 0;
        for (const CVector* v : f.VectorList)
            std::printf("corner %zu %d %.6f\n", i, j++, f.CornerAngleAt(v));
    }
    part.Area = 0;
    part.ComputeAreas();
    part.UpdateSizeFromOutline();
    std::printf("part area %.9f raw %.9f size %.9f %.9f\n", part.Area, part.RawArea, part.SizeX, part.SizeY);

    const CFloatBox& box = part.Outline->Extents;
    const int n = 30;
    for (int gy = 0; gy <= n; ++gy)
        for (int gx = 0; gx <= n; ++gx) {
            const float x = box.MinX - 0.3f + (box.MaxX - box.MinX + 0.6f) * gx / n;
            const float y = box.MinY - 0.3f + (box.MaxY - box.MinY + 0.6f) * gy / n;
            for (size_t i = 0; i < features.size(); ++i)
                if (!features[i]->Open)
                    std::printf("inside %zu %.6f %.6f %d\n", i, x, y,
                                features[i]->ContainsPoint(x, y, identity) ? 1 : 0);
            const CPartFeature* hit = part.FindFeatureAt(x, y, tol, nullptr, nullptr, nullptr, 0, false);
            int index = -1;
            for (size_t i = 0; i < features.size(); ++i)
                if (features[i] == hit)
                    index = int(i);
            std::printf("hit %.6f %.6f %d\n", x, y, index);
        }
    return 0;
}
