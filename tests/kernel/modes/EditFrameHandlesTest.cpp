// The handles on the frame of a text or a picture: where they lie on a
// turned and skewed frame, which one a pointer grips (corners before edge
// middles), the cursors over them, and frames without their corners.
#include "kernel/base/Geometry.h"
#include "kernel/controls/Resources.h"
#include "kernel/modes/EditFrameHandles.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

namespace editframehandlestest {

namespace {

// A skewed, turned quadrilateral in the corner order of a text frame.
const TMapCoordF C0(100, 200), C1(140, 210), C2(136, 226), C3(96, 216);

TDynCoordFArray Closed()
{
    // The first corner comes back as a fifth point, so index 8 names a real point here but not in
    // the open four-point frame.
    return {C0, C1, C2, C3, C0};
}

TMapCoordF Mid(const TMapCoordF& A, const TMapCoordF& B)
{
    // TMapCoordF takes Y before X, so the averages go in that order: the middle of C0 and C1 is Y
    // 120, X 205.
    return TMapCoordF((A.Y + B.Y) / 2, (A.X + B.X) / 2);
}

void LoadCursorsOnce()
{
    // A handle of 0 means the cursor is not loaded yet. Each case calls this, and the check keeps
    // a later one from loading the cursors again.
    if (MapCursor(QStringLiteral("CUR_TRANNS")) == 0)
        LoadMapCursors();
}

TEST(FrameHandles, LieOnTheCornersAndTheEdgeMiddles)
{
    // The closed and the open form of the same frame must give the same eight handles, so the
    // repeated point adds none.
    for (const TDynCoordFArray& frame : {Closed(), TDynCoordFArray{C0, C1, C2, C3}}) {
        const std::vector<TMapCoordF> h = FrameHandles(frame);
        // Corners take the even indices, and the middle of the edge that follows each corner takes
        // the odd index after it. The last edge runs from C3 back to C0 and gives handle 7.
        const std::vector<TMapCoordF> expected = {C0, Mid(C0, C1), C1, Mid(C1, C2),
                                                  C2, Mid(C2, C3), C3, Mid(C3, C0)};
        // Stops the test on a wrong count, since the loop below would otherwise index past the end
        // of expected.
        ASSERT_EQ(h.size(), expected.size());
        for (size_t i = 0; i < h.size(); ++i) {
            EXPECT_NEAR(h[i].Y, expected[i].Y, 1e-12) << i;
            EXPECT_NEAR(h[i].X, expected[i].X, 1e-12) << i;
        }
        const TOperatingMode::TFrame corners = FrameCorners(frame);
        EXPECT_EQ(corners[0], C0);
        EXPECT_EQ(corners[3], C3);
    }
    // The fifth point of a closed frame is a handle of its own.
    EXPECT_EQ(FrameHandle(Closed(), 8), C0);
    EXPECT_TRUE(FrameHandle(TDynCoordFArray{C0, C1, C2, C3}, 8).IsNull());
}

struct TBadFrame
{
    const char* Name;
    // A frame has corners with four points, or with five when the fifth repeats the first.
    // OpenFive has the right count but ends in C2, so it is refused like the frames of 0, 3 and 6
    // points.
    TDynCoordFArray Frame;
};

void PrintTo(const TBadFrame& C, std::ostream* Out)
{
    *Out << C.Name;
}

class NoCorners : public ::testing::TestWithParam<TBadFrame>
{
};

TEST_P(NoCorners, OfferNoHandle)
{
    const TDynCoordFArray& f = GetParam().Frame;
    EXPECT_FALSE(FrameHasCorners(f));
    EXPECT_TRUE(FrameHandles(f).empty());
    // The pointer lies on C0 and the tolerance of 1000 spans the whole frame, so -1 can come only
    // from the refused frame, not from the distance.
    EXPECT_EQ(FrameHandleAt(f, C0, 1000), -1);
    EXPECT_TRUE(FrameHandle(f, 0).IsNull());
    // Three and the longer frames do hold a point at index 2, yet the corners stay at their
    // default value instead of being filled in part.
    EXPECT_EQ(FrameCorners(f)[2], TMapCoordF());
}

INSTANTIATE_TEST_SUITE_P(Cases, NoCorners,
                         ::testing::Values(TBadFrame{"Empty", {}}, TBadFrame{"Three", {C0, C1, C2}},
                                           TBadFrame{"OpenFive", {C0, C1, C2, C3, C2}},
                                           TBadFrame{"Six", {C0, C1, C2, C3, C0, C1}}),
                         [](const ::testing::TestParamInfo<TBadFrame>& I) { return std::string(I.param.Name); });

struct TGripCase
{
    const char* Name;
    TMapCoordF At;
    // The reach ends before the tolerance itself: JustOutOfReach lies exactly 1 from C1 with a
    // tolerance of 1 and expects -1, while LowerStart at 0.9 from C2 still grips handle 4.
    double Tolerance;
    int Expected;
};

void PrintTo(const TGripCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

class Grip : public ::testing::TestWithParam<TGripCase>
{
};

TEST_P(Grip, FindsTheHandleUnderThePointer)
{
    // In CornerBeforeEdge the pointer lies exactly on handle 5, but with a tolerance of 25 corner
    // 4 wins. C2 and C3 are equally far away, about 20.6, and the lower index is expected.
    EXPECT_EQ(FrameHandleAt(Closed(), GetParam().At, GetParam().Tolerance), GetParam().Expected);
}

// The lower edge C2-C3 is 40 long: with a tolerance of 25 its middle and
// both its corners are in reach of a pointer at the middle.
const TGripCase GripCases[] = {
    {"FirstCorner", TMapCoordF(C0.Y + 0.5, C0.X - 0.5), 1, 0},
    {"StartCorner", C1, 1, 2},
    {"LowerStart", TMapCoordF(C2.Y, C2.X + 0.9), 1, 4},
    {"LowerEnd", C3, 1, 6},
    {"UpperEdge", Mid(C0, C1), 1, 1},
    {"StartEdge", Mid(C1, C2), 1, 3},
    {"LowerEdge", Mid(C2, C3), 1, 5},
    {"EndEdge", Mid(C3, C0), 1, 7},
    {"CornerBeforeEdge", Mid(C2, C3), 25, 4},
    {"JustOutOfReach", TMapCoordF(C1.Y + 1, C1.X), 1, -1},
    {"Inside", Mid(C0, C2), 1, -1},
};

INSTANTIATE_TEST_SUITE_P(Cases, Grip, ::testing::ValuesIn(GripCases),
                         [](const ::testing::TestParamInfo<TGripCase>& I) { return std::string(I.param.Name); });

struct TCursorCase
{
    const char* Name;
    int Index;
    // Skewing changes the cursor over the edge middles only: handle 1 turns from CUR_TRANNS to
    // CUR_SLOPEWE, while corner 0 shows CUR_TRANNESW either way.
    bool Skew;
    const char* Cursor; // empty: the cursor stays
};

void PrintTo(const TCursorCase& C, std::ostream* Out)
{
    *Out << C.Name;
}

class HandleCursor : public ::testing::TestWithParam<TCursorCase>
{
};

TEST_P(HandleCursor, ShowsTheDirectionOfTheChange)
{
    LoadCursorsOnce();
    const TCursorCase& c = GetParam();
    const TCursor expected = *c.Cursor ? MapCursor(QString::fromLatin1(c.Cursor)) : TCursor(0);
    if (*c.Cursor) {
        // Without this check a misspelt or unloaded cursor would be 0 on both sides and the
        // comparison below would pass for nothing.
        ASSERT_NE(expected, 0);
    }
    EXPECT_EQ(FrameHandleCursor(c.Index, c.Skew), expected);
}

// Opposite corners share a cursor, 0 with 4 and 2 with 6. Index 8, the closing point, and -1, no
// handle, both expect cursor 0.
const TCursorCase CursorCases[] = {
    {"Corner0", 0, false, "CUR_TRANNESW"},     {"Corner0Skew", 0, true, "CUR_TRANNESW"},
    {"Upper", 1, false, "CUR_TRANNS"},         {"UpperSkew", 1, true, "CUR_SLOPEWE"},
    {"Corner1", 2, false, "CUR_TRANNWSE"},     {"Corner1Skew", 2, true, "CUR_TRANNWSE"},
    {"Start", 3, false, "CUR_TRANWE"},         {"StartSkew", 3, true, "CUR_SLOPENS"},
    {"Corner2", 4, false, "CUR_TRANNESW"},     {"Lower", 5, false, "CUR_TRANNS"},
    {"LowerSkew", 5, true, "CUR_SLOPEWE"},     {"Corner3Skew", 6, true, "CUR_TRANNWSE"},
    {"End", 7, false, "CUR_TRANWE"},           {"EndSkew", 7, true, "CUR_SLOPENS"},
    {"ClosingCorner", 8, false, ""},           {"None", -1, true, ""},
};

INSTANTIATE_TEST_SUITE_P(Cases, HandleCursor, ::testing::ValuesIn(CursorCases),
                         [](const ::testing::TestParamInfo<TCursorCase>& I) { return std::string(I.param.Name); });

TEST(FrameHandles, TellCornersAndTheHeightEdges)
{
    // Collecting the indices over all eight handles also catches one that is wrongly accepted, not
    // just one that is missing.
    std::set<int> corners, heights;
    for (int h = 0; h < 8; ++h) {
        if (FrameCornerHandle(h))
            corners.insert(h);
        if (FrameHeightHandle(h))
            heights.insert(h);
    }
    EXPECT_EQ(corners, (std::set<int>{0, 2, 4, 6}));
    EXPECT_EQ(heights, (std::set<int>{1, 5}));
}

} // namespace

} // namespace editframehandlestest
