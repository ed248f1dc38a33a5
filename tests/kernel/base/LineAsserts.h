#pragma once
// Points written as (Y, X) and the comparison of polylines point by point,
// for the tests of the line routines.
#include "kernel/base/Polyline.h"

#include <gtest/gtest.h>

namespace basetest {

inline TMapCoordF C(double y, double x)
{
    return {y, x};
}

// The same number of points, each within tol of the wanted one.
inline void ExpectLine(const TDynCoordFArray& got, const TDynCoordFArray& want, double tol = 1e-9)
{
    ASSERT_EQ(got.size(), want.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].Y, want[i].Y, tol) << "point " << i;
        EXPECT_NEAR(got[i].X, want[i].X, tol) << "point " << i;
    }
}

} // namespace basetest
