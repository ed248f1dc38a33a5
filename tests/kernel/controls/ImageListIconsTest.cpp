// The icons of an image list: one per picture, in order, each with the
// list's normal, greyed and highlighted forms; none for a missing list or
// one whose strip did not load.
#include "kernel/controls/ImageListIcons.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"

#include <gtest/gtest.h>

namespace imagelisticonstest {
namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

QImage Argb(const QImage& Image) { return Image.convertToFormat(QImage::Format_ARGB32); }

struct TIconsCase
{
    const char* name;
    const char* dll; // nullptr: no list at all
    const char* strip;
    int size;
    int count;
    bool distinct; // the strip's pictures differ, so a wrong order would show
};
void PrintTo(const TIconsCase& c, std::ostream* os) { *os << c.name; }

class ImageListIconsOf : public ::testing::TestWithParam<TIconsCase>
{
};

TEST_P(ImageListIconsOf, OneIconPerPictureWithItsThreeForms)
{
    const TIconsCase& c = GetParam();
    QStringList messages;
    const TMessagePresenterScope scope(
        [&messages](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
            messages << Msg;
            return true;
        });
    TBtnImageList list;
    if (c.dll) {
        list.SetDllName(u(c.dll));
        list.SetId(u(c.strip));
        list.Resize(c.size);
    }
    const QList<QIcon> icons = ImageListIcons(c.dll ? &list : nullptr);
    ASSERT_EQ(icons.size(), c.count);
    EXPECT_EQ(list.ImageCount(), c.dll ? c.count : 0);
    const QSize size(c.size, c.size);
    for (int i = 0; i < icons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Argb(icons[i].pixmap(size, QIcon::Normal).toImage()), Argb(list.GetPicture(i)));
        EXPECT_EQ(Argb(icons[i].pixmap(size, QIcon::Disabled).toImage()), Argb(list.GetPicture(i, false)));
        EXPECT_EQ(Argb(icons[i].pixmap(size, QIcon::Active).toImage()), Argb(list.GetPicture(i, true, true)));
    }
    if (c.distinct) {
        int differing = 0;
        for (int i = 1; i < icons.size(); ++i)
            differing += Argb(list.GetPicture(i)) != Argb(list.GetPicture(0));
        EXPECT_GT(differing, 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, ImageListIconsOf,
                         ::testing::Values(TIconsCase{"no_list", nullptr, nullptr, 16, 0, false},
                                           TIconsCase{"strip_missing", "XarnComm3.dll", "NOSTRIP", 16, 0, false},
                                           TIconsCase{"strip_of_20", "TestComm.dll", "STRIP20", 16, 20, false},
                                           TIconsCase{"shared_strip", "XarnComm3.dll", "BMPIMGLIST", 16, 640, true},
                                           TIconsCase{"shared_strip_at_32", "XarnComm3.dll", "BMPIMGLIST", 32, 640,
                                                      true}),
                         [](const ::testing::TestParamInfo<TIconsCase>& i) { return std::string(i.param.name); });

// The program's GUI images are one list of icons for every tree and grid,
// made anew once the images are loaded again (another size), and made of a
// new resource module that stands where a gone one stood.
TEST(GuiImageIcons, SharedUntilTheImagesLoadAgain)
{
    const auto key = [](const QList<QIcon>& Icons) { return Icons.value(5).pixmap(QSize(16, 16)).cacheKey(); };
    {
        TAplikRes res;
        const QList<QIcon> first = GuiImageIcons();
        ASSERT_EQ(first.size(), 640);
        const QList<QIcon> second = GuiImageIcons();
        ASSERT_EQ(second.size(), 640);
        EXPECT_EQ(key(second), key(first));

        res.ImagesGUI.Resize(32);
        const QList<QIcon> larger = GuiImageIcons();
        ASSERT_EQ(larger.size(), 640);
        EXPECT_NE(key(larger), key(first));
        EXPECT_EQ(Argb(larger[5].pixmap(QSize(32, 32)).toImage()), Argb(res.ImagesGUI.GetPicture(5)));
        EXPECT_EQ(res.ImagesGUI.GetPicture(5).size(), QSize(32, 32));
    }
    EXPECT_TRUE(GuiImageIcons().isEmpty());
    TAplikRes again;
    const QList<QIcon> anew = GuiImageIcons();
    ASSERT_EQ(anew.size(), 640);
    EXPECT_EQ(Argb(anew[5].pixmap(QSize(16, 16)).toImage()), Argb(again.ImagesGUI.GetPicture(5)));
}

} // namespace
} // namespace imagelisticonstest
