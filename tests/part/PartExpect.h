/*
 * Compares path elements, their ramps and their lists through non-fatal checks, so one run reports
 * all differing fields. The first argument is the original and the second the copy read back; the
 * two are not interchangeable, as some fields are allowed to differ in one direction. Lists lead
 * to elements, and an element with its own leads leads back to lists, so the checks follow nested
 * data to its end.
 */
#pragma once

// Field-by-field checks of path elements, shared by the tests of copies and of the part files.

#include "part/LeadInOutData.h"
#include "part/MicroWeldData.h"
#include "part/RampSEData.h"
#include "part/Vector.h"
#include "platform/CTypedPtrList.h"

#include <gtest/gtest.h>

// Two missing ramps are equal, and one missing ramp ends the check before either is followed.
inline void ExpectSameRamp(const CRampSEData* a, const CRampSEData* b)
{
    ASSERT_EQ(a == nullptr, b == nullptr);
    if (!a)
        return;
    CRampSEData stored = *a;
    stored.Scale = b->Scale; // not part of the XML form
    EXPECT_TRUE(stored == *b);
}

// Declared ahead because the element check and the list check call each other.
inline void ExpectSameVectors(const CTypedPtrList<CVector>& a, const CTypedPtrList<CVector>& b);

inline void ExpectSameVector(const CVector& a, const CVector& b)
{
    EXPECT_EQ(a.Process, b.Process);
    EXPECT_EQ(a.G, b.G);
    EXPECT_EQ(a.Opts, b.Opts);
    EXPECT_EQ(a.F, b.F);
    EXPECT_EQ(a.TA, b.TA);
    EXPECT_EQ(a.TS, b.TS);
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    // The dwell of a corner-radius element is not kept, so the copy must have 0 whatever the
    // original holds.
    EXPECT_EQ(a.Opts & VectorFlag::CornerRadius ? 0.0f : a.Dwell, b.Dwell);
    EXPECT_EQ(a.CX, b.CX);
    EXPECT_EQ(a.CY, b.CY);
    EXPECT_EQ(a.ArcTol, b.ArcTol);
    EXPECT_EQ(a.OrgX, b.OrgX);
    EXPECT_EQ(a.OrgY, b.OrgY);
    ExpectSameRamp(a.RampIn.get(), b.RampIn.get());
    ExpectSameRamp(a.RampOut.get(), b.RampOut.get());
    ASSERT_EQ(a.MicroWeld == nullptr, b.MicroWeld == nullptr);
    if (a.MicroWeld) {
        EXPECT_TRUE(*a.MicroWeld == *b.MicroWeld);
    }
    ASSERT_EQ(a.LeadData == nullptr, b.LeadData == nullptr);
    if (a.LeadData) {
        const CLeadInOutData &x = *a.LeadData, &y = *b.LeadData;
        EXPECT_EQ(x.LeadInStartX, y.LeadInStartX);
        EXPECT_EQ(x.LeadInStartY, y.LeadInStartY);
        EXPECT_EQ(x.CustomLeadIn, y.CustomLeadIn);
        EXPECT_EQ(x.LeadInName, y.LeadInName);
        EXPECT_EQ(x.LeadInLength, y.LeadInLength);
        EXPECT_EQ(x.LeadInAngle, y.LeadInAngle);
        EXPECT_EQ(x.LeadInExact, y.LeadInExact);
        EXPECT_EQ(x.LeadFeed, y.LeadFeed);
        EXPECT_EQ(x.LeadOutLength, y.LeadOutLength);
        EXPECT_EQ(x.LeadOutAngle, y.LeadOutAngle);
        EXPECT_EQ(x.CustomLeadOut, y.CustomLeadOut);
        EXPECT_EQ(x.LeadOutName, y.LeadOutName);
        EXPECT_EQ(x.LeadOutStartX, y.LeadOutStartX);
        EXPECT_EQ(x.LeadOutStartY, y.LeadOutStartY);
        ExpectSameVectors(x.LeadIn, y.LeadIn);
        ExpectSameVectors(x.LeadOut, y.LeadOut);
    }
}

inline void ExpectSameVectors(const CTypedPtrList<CVector>& a, const CTypedPtrList<CVector>& b)
{
    // Must be fatal: the loop watches the first list only, and would run past the end of a shorter
    // second one.
    ASSERT_EQ(a.GetCount(), b.GetCount());
    POSITION pa = a.GetHeadPosition(), pb = b.GetHeadPosition();
    while (pa)
        ExpectSameVector(*a.GetNext(pa), *b.GetNext(pb));
}
