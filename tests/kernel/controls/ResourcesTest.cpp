#include "kernel/controls/Resources.h"

#include "kernel/base/Messages.h"
#include "kernel/base/PictureTypes.h"

#include <QColorDialog>
#include <QFileDialog>
#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(Resources, ModulesAreSearchedInOrder)
{
    QString path;
    EXPECT_EQ(FindResourceModule(u("CUR_ZOOM"), RT_RCDATA, &path), u("XarnComm3"));
    EXPECT_EQ(path, u(":/XarnComm3/RCDATA/CUR_ZOOM"));
    // A module outside the three searched ones is reached only by its name.
    EXPECT_TRUE(FindResourceModule(u("STRIP20"), RT_RCDATA).isEmpty());
    EXPECT_FALSE(LoadModuleResource(u("TestComm"), u("STRIP20"), RT_RCDATA).isEmpty());
    EXPECT_TRUE(FindResourceModule(u("NO_SUCH_THING"), RT_RCDATA).isEmpty());
    EXPECT_TRUE(FindResourceModule(u("CUR_ZOOM"), RT_BITMAP).isEmpty());
}

TEST(Resources, StreamAndBitmap)
{
    TMemoryIStream stream(QByteArray("old contents"));
    EXPECT_TRUE(LoadResourceToStream(u("ANIDLG_ERR"), stream));
    EXPECT_EQ(stream.Position(), 0);
    EXPECT_TRUE(stream.Data().contains("<svg"));
    EXPECT_FALSE(LoadResourceToStream(u("ANIDLG_NONE"), stream));
    EXPECT_TRUE(stream.Data().isEmpty());

    QImage strip;
    ASSERT_TRUE(LoadResourceBitmap(u("ANIDLG_WRN"), strip));
    EXPECT_EQ(strip.height(), 32);
    EXPECT_EQ(strip.width() % 32, 0);
    EXPECT_GE(strip.width() / 32, 2);
    EXPECT_FALSE(LoadResourceBitmap(u("ANIDLG_NONE"), strip));
}

TEST(Resources, CursorsAreRegisteredFromOneHundredUp)
{
    const QCursor arrow = ScreenCursor(0);
    EXPECT_EQ(arrow.shape(), Qt::ArrowCursor);
    EXPECT_EQ(LoadCursorResource(u("CUR_MISSING")), 0);
    const int a = LoadCursorResource(u("CUR_SELECT"));
    const int b = LoadCursorResource(u("CUR_SELECT"));
    EXPECT_GE(a, 100);
    EXPECT_NE(a, b);
    EXPECT_EQ(ScreenCursor(a).shape(), Qt::BitmapCursor);
    EXPECT_EQ(ScreenCursor(a).hotSpot(), QPoint(2, 2));
    EXPECT_EQ(ScreenCursor(a).pixmap().size(), QSize(32, 32));
}

TEST(Resources, MapCursorsLoadUnderTheirNames)
{
    LoadMapCursors();
    ASSERT_EQ(MapCursorNames().size(), 34);
    QSet<int> numbers;
    for (const QString& name : MapCursorNames()) {
        const int n = MapCursor(name);
        EXPECT_GE(n, 100) << name.toStdString();
        numbers.insert(n);
    }
    EXPECT_EQ(numbers.size(), 34);
    EXPECT_EQ(MapCursor(u("CUR_NONE")), 0);
    EXPECT_EQ(ScreenCursor(MapCursor(u("CUR_CROSS"))).hotSpot(), QPoint(15, 15));
}

class BtnImageListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        scope = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString& caption, const QString& msg, int, bool, bool, bool&) {
                messages << caption + u(": ") + msg;
                return true;
            });
        list.OnChange = [this] { ++loads; };
    }
    std::unique_ptr<TMessagePresenterScope> scope;
    QStringList messages;
    TBtnImageList list;
    int loads = 0;
};

TEST_F(BtnImageListTest, LoadsTheSharedStripInBothSizes)
{
    list.SetDllName(u("C:\\Program\\XarnComm3.exe"));
    EXPECT_EQ(list.DllName(), u("XarnComm3.dll"));
    list.SetId(u("BMPIMGLIST"));
    EXPECT_TRUE(list.Loaded());
    EXPECT_EQ(list.ImageCount(), 640);
    EXPECT_EQ(list.GetBitmap(1).size(), QSize(16, 16));
    const int before = loads;
    list.Resize(16);   // the same size: no reload
    EXPECT_EQ(loads, before);
    list.Resize(32);
    EXPECT_EQ(loads, before + 1);
    EXPECT_EQ(list.Width(), 32);
    EXPECT_EQ(list.ImageCount(), 640);
    EXPECT_EQ(list.GetBitmap(1).size(), QSize(32, 32));
    list.Resize(100);   // clamped into 8..32
    EXPECT_EQ(list.Width(), 32);
    EXPECT_TRUE(messages.isEmpty());
}

TEST_F(BtnImageListTest, CountsSquareFramesAndDerivesGreyAndHot)
{
    list.SetDllName(u("TestComm.dll"));
    list.SetId(u("STRIP20"));
    ASSERT_EQ(list.ImageCount(), 20);
    const QImage normal = list.GetPicture(3);
    const QImage grey = list.GetPicture(3, false);
    const QImage hot = list.GetPicture(3, true, true);
    const QColor n = normal.pixelColor(2, 8);
    const QColor g = grey.pixelColor(2, 8);
    const QColor h = hot.pixelColor(2, 8);
    EXPECT_EQ(n, QColor(255, 0, 0));
    // Grey: 0.076 x red + 0.5647 in every channel.
    EXPECT_NEAR(g.red(), 163, 1);
    EXPECT_EQ(g.red(), g.green());
    EXPECT_EQ(g.green(), g.blue());
    // Hot: +0.37 red (clamped), +0.15 green, +0.07 blue.
    EXPECT_EQ(h.red(), 255);
    EXPECT_NEAR(h.green(), 38, 1);
    EXPECT_NEAR(h.blue(), 18, 1);
    // The right half of each frame stays transparent.
    EXPECT_EQ(normal.pixelColor(12, 8).alpha(), 0);
    const QImage onWhite = list.GetBitmap(3);
    EXPECT_EQ(onWhite.pixelColor(12, 8), QColor(Qt::white));

    const IStreamPtr png = list.GetImage(3);
    ASSERT_TRUE(png);
    const QByteArray bytes = static_cast<TMemoryIStream&>(*png).Data();
    QImage decoded = QImage::fromData(bytes, "PNG");
    EXPECT_EQ(decoded.size(), QSize(16, 16));
    EXPECT_EQ(decoded.pixelColor(12, 8).alpha(), 0);
    EXPECT_EQ(decoded.pixelColor(2, 8).red(), 255);
}

TEST_F(BtnImageListTest, MissingLibraryOrStripIsReportedAndLeavesTheListEmpty)
{
    list.SetId(u("BMPIMGLIST"));
    list.SetDllName(u("NoSuch.dll"));
    EXPECT_FALSE(list.Loaded());
    list.SetDllName(u("XarnComm3.dll"));
    list.SetId(u("NOSTRIP"));
    EXPECT_FALSE(list.Loaded());
    EXPECT_EQ(list.ImageCount(), 0);
    EXPECT_FALSE(list.GetImage(0));
    EXPECT_EQ(messages, (QStringList{u("Chyba: NoSuch.dll nelze nalézt !"),
                                     u("Chyba: id \"NOSTRIP\" nelze nalézt v dll !")}));
}

TEST(AplikRes, SharedListsDialogsAndFilters)
{
    EXPECT_EQ(AplikRes(), nullptr);
    EXPECT_EQ(SharedButtonImages(), nullptr);
    {
        TAplikRes res;
        EXPECT_EQ(AplikRes(), &res);
        EXPECT_EQ(SharedButtonImages(), &res.Images);
        EXPECT_EQ(res.Images.ImageCount(), 640);
        EXPECT_EQ(res.ImagesGUI.ImageCount(), 640);
        EXPECT_EQ(res.OpenPictureFilter,
                  GetImagePictureFilter({itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf, itIcon}, true, true));
        EXPECT_TRUE(res.OpenPictureFilter.startsWith(u("Všechny obrázky (*.bmp;*.png;*.gif;*.jpg;")));
        EXPECT_EQ(res.SavePictureFilter, GetImagePictureFilter({itBmp, itPng, itGif, itJpeg, itTiff}, false, false));
        EXPECT_EQ(res.SavePictureDialog->nameFilters().size(), 5);
        EXPECT_EQ(res.SavePictureDialog->nameFilters().at(3), u("JPEG image file (*.jpg *.jpeg *.jpe *.jfif)"));
        EXPECT_EQ(res.SavePictureDialog->defaultSuffix(), u("bmp"));

        auto previous = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [](QDialog& d) {
            static_cast<QColorDialog&>(d).setCurrentColor(QColor(10, 20, 30));
            return int(QDialog::Accepted);
        };
        QColor c(Qt::red);
        EXPECT_TRUE(res.SelectColor(c, true));
        EXPECT_EQ(c, QColor(10, 20, 30));
        TAplikRes::ExecDialog = [](QDialog&) { return int(QDialog::Rejected); };
        c = Qt::red;
        EXPECT_FALSE(res.SelectColor(c, false));
        EXPECT_EQ(c, QColor(Qt::red));
        TAplikRes::ExecDialog = previous;
    }
    EXPECT_EQ(AplikRes(), nullptr);
}

TEST(AplikRes, NameFiltersFromDialogFilters)
{
    EXPECT_EQ(FilterToNameFilters(u("Bitmaps (*.bmp)|*.bmp|Všechny soubory (*.*)|*.*|")),
              (QStringList{u("Bitmaps (*.bmp)"), u("Všechny soubory (*.*)")}));
}

} // namespace
