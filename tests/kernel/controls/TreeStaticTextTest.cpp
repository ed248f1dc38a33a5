// The static text of a cell: drawn after the normal text only when the
// tree shows static texts and the owner gives one, in the colour its
// OnPaintText sets for ttStatic, and never over the normal text.
#include "TreeTestSupport.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <ostream>

namespace treestatictexttest {

using namespace karbo::test;

namespace {

struct TStaticCase
{
    const char* Name;
    bool ShowStatic;       // toShowStaticText set
    QString StaticText;    // what OnGetText answers for ttStatic
    bool ExpectRed;        // red pixels right of the normal text
};

void PrintTo(const TStaticCase& C, std::ostream* Os) { *Os << C.Name; }

class StaticText : public testing::TestWithParam<TStaticCase>
{
};

// Red pixels in the columns [Left, Right) of the image.
int RedPixels(const QImage& Image, int Left, int Right)
{
    int n = 0;
    for (int y = 0; y < Image.height(); ++y)
        for (int x = qMax(0, Left); x < qMin(Image.width(), Right); ++x) {
            const QColor c = Image.pixelColor(x, y);
            n += c.red() > 150 && c.green() < 90 && c.blue() < 90;
        }
    return n;
}

TEST_P(StaticText, DrawnAfterTheNormalText)
{
    const TStaticCase& C = GetParam();
    TcrTreeView tree;
    tree.resize(400, 120);
    addColumn(tree, QStringLiteral("Vlastnost"), 380);
    TVTStringOptions options = tree.TreeOptions().StringOptions();
    if (C.ShowStatic)
        options.Include(toShowStaticText);
    else
        options.Exclude(toShowStaticText);
    tree.TreeOptions().SetStringOptions(options);
    const QString normal = QStringLiteral("Šířka");
    QList<TVSTTextType> asked;
    tree.OnGetText = [&](TCustomVirtualStringTree*, PVirtualNode, int, TVSTTextType Type, QString& Text) {
        asked << Type;
        Text = Type == ttStatic ? C.StaticText : normal;
    };
    // The normal text black, the static one red.
    tree.OnPaintText = [](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode, int, TVSTTextType Type) {
        Canvas.setPen(Type == ttStatic ? QColor(Qt::red) : QColor(Qt::black));
    };
    tree.SetRootNodeCount(1);
    tree.show();
    const QImage image = tree.viewport()->grab().toImage();
    const int normalEnd = tree.fontMetrics().horizontalAdvance(normal) + 4;
    EXPECT_EQ(RedPixels(image, 0, normalEnd), 0) << "never over the normal text";
    const int red = RedPixels(image, normalEnd, image.width());
    if (C.ExpectRed)
        EXPECT_GT(red, 10);
    else
        EXPECT_EQ(red, 0);
    EXPECT_EQ(asked.contains(ttStatic), C.ShowStatic) << "static text asked only when shown";
}

INSTANTIATE_TEST_SUITE_P(Cells, StaticText,
                         testing::Values(TStaticCase{"Shown", true, QStringLiteral("WWW mm"), true},
                                         TStaticCase{"OptionOff", false, QStringLiteral("WWW mm"), false},
                                         TStaticCase{"EmptyText", true, QString(), false}),
                         [](const testing::TestParamInfo<TStaticCase>& I) { return std::string(I.param.Name); });

} // namespace

} // namespace treestatictexttest
