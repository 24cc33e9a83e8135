#pragma once

// The generated part of the part window's benchmarks: 5000 rectangular holes (0.6 in. on a
// one-inch grid, 100 by 50), each with a lead-in from its centre, a lead-out and two exact stops,
// inside an outline with a lead-in.

#include "config/ConfigData.h"
#include "config/LaserReg.h"
#include "config/PartServiceBridge.h"
#include "part/Part.h"
#include "part/PartFeature.h"
#include "part/Vector.h"

#include <memory>

namespace partedit_bench {

constexpr int kColumns = 100, kRows = 50;

struct Setup {
    CConfigData config;
    CLaserReg settings;
    std::unique_ptr<CConfigPartServices> bridge;
    std::unique_ptr<CPart> part;

    Setup()
    {
        config.SetDefaults();
        config.MachineType = 5;
        config.Settings = &settings;
        bridge = std::make_unique<CConfigPartServices>(config, settings);
        part = MakePart(bridge->Services);
    }

    static std::unique_ptr<CVector> Line(float x, float y)
    {
        auto v = std::make_unique<CVector>(x, y);
        v->G = kLineElement;
        return v;
    }

    static std::unique_ptr<CPartFeature> Rect(const tarnex::part::CPartServices& s, float x1, float y1, float x2,
                                              float y2, int outline)
    {
        auto f = std::make_unique<CPartFeature>();
        f->MakeRectangle(x1, y1, x2, y2);
        f->Outline = outline;
        // A lead-in from the centre (outside, for the outline) and a lead-out of a tenth.
        f->Lead.LeadInStartX = outline ? x1 - 0.5f : (x1 + x2) / 2;
        f->Lead.LeadInStartY = outline ? y1 : (y1 + y2) / 2;
        f->Lead.LeadIn.AddTail(Line(f->X, f->Y));
        f->Lead.LeadOutLength = 0.1f;
        f->Lead.LeadOutAngle = 45;
        int n = 0;
        for (CVector* v : f->VectorList)
            if (n++ < 2)
                v->Opts |= VectorFlag::ExactStop;
        f->UpdateExtents(s, false, true);
        return f;
    }

    static std::unique_ptr<CPart> MakePart(const tarnex::part::CPartServices& s)
    {
        auto part = std::make_unique<CPart>(s);
        for (int j = 0; j < kRows; ++j)
            for (int i = 0; i < kColumns; ++i) {
                const float x = 1.2f + float(i), y = 1.2f + float(j);
                part->Features.AddTail(Rect(s, x, y, x + 0.6f, y + 0.6f, 0));
            }
        part->Outline = Rect(s, 0, 0, kColumns + 2.0f, kRows + 2.0f, 1);
        part->MinX = -0.5f;
        part->MinY = 0;
        part->MaxX = kColumns + 2.0f;
        part->MaxY = kRows + 2.0f;
        part->SizeX = part->MaxX - part->MinX;
        part->SizeY = part->MaxY;
        return part;
    }
};

} // namespace partedit_bench
