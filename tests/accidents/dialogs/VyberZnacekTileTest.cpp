// The sign dialog's tiles drawn offscreen over the real code list of seven
// signs and a real symbol library: the library is a graphic file of the same
// store holding its palette and point definitions, found through the work
// file's link table and read through the real graphic-file cache. Each point
// sign's tile shows the symbol of its definition in the library palette's
// colour inside the tile, its designation in the strip beneath.
#include "accidents/dialogs/VyberZnacekDlg.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefinitionClasses.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjPointDef.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/grffiles/GrfCache.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "tests/accidents/data/AccidentDoubles.h"
#include "tests/accidents/data/CisZnacekStore.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QSettings>

#include <gtest/gtest.h>

#include <map>

namespace vyberznacektiletest {

namespace {

// The library the signs' link "ZNACKY" names.
const QString cLibrary = QStringLiteral("Znacky");
// The library palette's colours 2 and 3, and what the work file's own
// palette holds at those indexes (never to be seen: the symbols take the
// library's colours).
constexpr uint32_t cBlue = 0xFF2060C0u;
constexpr uint32_t cGreen = 0xFF30A040u;
constexpr uint32_t cWorkRed = 0xFFE01010u;
constexpr uint32_t cWorkMagenta = 0xFFD000D0u;
// The map background of the paint service.
constexpr uint32_t cBackground = 0xFFF4F0E0u;

// The work file's drawing configuration as the graphic-file layer gives it:
// its link table, its own palette and the file's zooms.
class TWorkDrawCfg : public ILayerConfig
{
public:
    IObjLinkTablePtr Links;
    IObjPalettePtr Palette;
    void GetDrawCfg(const QString&, const TIdaFullName& Table, TGrfDrawCfg& Cfg) override
    {
        Cfg = TGrfDrawCfg();
        Cfg.Table = Table;
        Cfg.LinkTable = Links;
        Cfg.Palette = Palette;
        Cfg.Obj.PointZoom = Cfg.Obj.LineZoom = Cfg.Obj.HatchZoom = 1;
    }
};

class TWorkLayer : public ILayerGRF
{
public:
    std::shared_ptr<TWorkDrawCfg> DrawCfg = std::make_shared<TWorkDrawCfg>();
    TIdaFullName Work;
    IGrfAppInterfacePtr GetApp() override { return nullptr; }
    ILayerConfigPtr Cfg() override { return DrawCfg; }
    TIdaFullName WorkTable() override { return Work; }
};

// A square symbol 30 m across in the middle of a 40 m definition, outlined
// and filled in one palette colour.
std::shared_ptr<tObjPointDef> SquareSymbol(int32_t Number, TPaletteColor Color)
{
    auto def = NewMapObject<tObjPointDef>();
    def->SetNumber(Number);
    def->SetLeft(20);
    def->SetRight(20);
    def->SetTop(20);
    def->SetBottom(20);
    const double o = PointDefOrigin;
    auto square = NewMapObject<tObjArea>();
    square->SetElements({{TMapCoordF(o - 15, o - 15), TMapCoordF(o - 15, o + 15), TMapCoordF(o + 15, o + 15),
                          TMapCoordF(o + 15, o - 15)}});
    square->SetOutlineColor(Color);
    square->SetFillingMode(dmStandard);
    square->SetFillingFgColor(Color);
    square->SetFillingFgOpacity(255);
    def->ObjectAdd(square);
    return def;
}

class VyberZnacekTile : public TCisZnacekStoreTest
{
protected:
    void SetUp() override
    {
        TCisZnacekStoreTest::SetUp();
        if (HasFatalFailure())
            return;
        RegisterGrfObjectClasses();
        RegisterDefinitionClasses();
        ClearRemembered();
        WriteLibrary();
        if (HasFatalFailure())
            return;
        auto links = NewMapObject<tObjLinkTable>();
        ASSERT_TRUE(links->LinkAdd(QStringLiteral("ZNACKY"), TIdaFullName::Make(Db, cLibrary, QString())));
        auto work = NewMapObject<TObjPalette>();
        for (const uint32_t c : {0xFF000000u, 0xFFFFFFFFu, cWorkRed, cWorkMagenta})
            work->ColorAdd(c, QString());
        Layers->Grf->DrawCfg->Links = links;
        Layers->Grf->DrawCfg->Palette = work;
        Layers->Grf->Work = TIdaFullName::Make(Db, Grf, QString());
        Paint->SetBackgroundColor(cBackground);
        Map->SetPaint(Paint);
        Map->SetLayers(Layers);
        Map->SetGRFCache(Cache);
        FOldExec = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& d) {
            auto& dlg = dynamic_cast<TVyberZnacekDlg&>(d);
            dlg.Tree->setFixedWidth(350);
            dlg.show();
            QApplication::processEvents();
            const int r = Act(dlg);
            QApplication::processEvents();
            return r;
        };
    }
    void TearDown() override
    {
        if (FOldExec)
            TAplikRes::ExecDialog = FOldExec;
        ClearRemembered();
        if (Map) {
            Map->SetGRFCache(nullptr);
            Map->SetLayers(nullptr);
            Map->SetPaint(nullptr);
        }
        TCisZnacekStoreTest::TearDown();
    }
    static void ClearRemembered()
    {
        TVyberZnacekDlg probe(cLevel, false, false);
        QSettings(probe.FormStorage.FileName(), QSettings::IniFormat).remove(QStringLiteral("TVyberZnacekDlg"));
    }
    // The library: black, white, blue and green, the blue square of P1 (101)
    // and the green one of P2 (102); p4's symbol (104) is missing.
    void WriteLibrary()
    {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, cLibrary, QString(), true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        auto palette = NewMapObject<TObjPalette>();
        for (const uint32_t c : {0xFF000000u, 0xFFFFFFFFu, cBlue, cGreen})
            palette->ColorAdd(c, QString());
        for (const IMapObjectPtr& o : {IMapObjectPtr(palette), IMapObjectPtr(SquareSymbol(101, 2)),
                                       IMapObjectPtr(SquareSymbol(102, 3))})
            ASSERT_TRUE(file->ObjectWrite(o, false)) << o->ClassName().toStdString();
        file->Close();
    }

    // How many pixels of Image hold exactly Color, inside Area and outside it.
    struct TInk
    {
        int Inside = 0;
        int Outside = 0;
    };
    static TInk Ink(const QImage& Image, uint32_t Color, const QRect& Area)
    {
        TInk ink;
        const int dpr = int(Image.devicePixelRatio());
        for (int y = 0; y < Image.height() / dpr; ++y)
            for (int x = 0; x < Image.width() / dpr; ++x)
                if (Image.pixel(x * dpr, y * dpr) == Color)
                    ++(Area.contains(x, y) ? ink.Inside : ink.Outside);
        return ink;
    }
    // The rectangle around the dark pixels of Area; empty without any.
    static QRect DarkBounds(const QImage& Image, const QRect& Area)
    {
        QRect bounds;
        const int dpr = int(Image.devicePixelRatio());
        for (int y = Area.top(); y <= Area.bottom(); ++y)
            for (int x = Area.left(); x <= Area.right(); ++x)
                if (Image.pixelColor(x * dpr, y * dpr).lightness() <= 100)
                    bounds |= QRect(x, y, 1, 1);
        return bounds;
    }

    std::shared_ptr<TGrfOnlyLayers<TWorkLayer>> Layers = std::make_shared<TGrfOnlyLayers<TWorkLayer>>();
    std::shared_ptr<TGrfCache> Cache = TGrfCache::Create();
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    std::function<int(TVyberZnacekDlg&)> Act;

private:
    std::function<int(QDialog&)> FOldExec;
};

TEST_F(VyberZnacekTile, EachPointSignShowsItsDefinitionInTheLibrarysColourAboveItsDesignation)
{
    QImage image;
    QStringList listed;
    std::vector<QRect> cells;
    Act = [&](TVyberZnacekDlg& d) {
        d.FilterEdi->setText(QStringLiteral("P"));
        for (const TCisZnacekRec& s : d.Signs())
            listed << s.Oznaceni;
        for (int c = 0; c < int(d.Signs().size()); ++c)
            cells.push_back(d.Tree->GetDisplayRect(d.Tree->GetFirst(), c));
        d.Tree->viewport()->repaint();
        image = d.Tree->viewport()->grab().toImage();
        return int(QDialog::Rejected);
    };
    TCisZnacekRec rec;
    ASSERT_EQ(TVyberZnacekDlg::Select(cLevel, rec, false, false, false), vzCancel);
    ASSERT_FALSE(image.isNull());
    // P1, P2 and p4 side by side in the first row.
    ASSERT_EQ(listed, (QStringList{QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("p4")}));
    ASSERT_EQ(cells.size(), size_t(3));
    // Each tile is its whole cell, the first one too, without the 16 points
    // of the label beneath.
    std::vector<QRect> tiles;
    for (const QRect& cell : cells) {
        ASSERT_EQ(cell.width(), 100);
        ASSERT_EQ(cell.height(), 116);
        tiles.push_back(cell.adjusted(0, 0, 0, -16));
    }
    const std::map<QString, uint32_t> colourOf{{QStringLiteral("P1"), cBlue}, {QStringLiteral("P2"), cGreen}};
    for (int i = 0; i < 3; ++i) {
        const QString sign = listed[i];
        SCOPED_TRACE(sign.toStdString());
        const auto own = colourOf.find(sign);
        if (own != colourOf.end()) {
            // The square fills most of its tile's middle, and its colour
            // shows nowhere else: not under the tile, not in another tile.
            const TInk ink = Ink(image, own->second, tiles[size_t(i)]);
            EXPECT_GT(ink.Inside, 400);
            EXPECT_EQ(ink.Outside, 0);
            const QPoint middle = tiles[size_t(i)].center();
            EXPECT_EQ(image.pixel(middle * int(image.devicePixelRatio())), own->second);
        } else {
            // A sign without its definition shows no symbol colour at all.
            for (const uint32_t c : {cBlue, cGreen})
                EXPECT_EQ(Ink(image, c, tiles[size_t(i)]).Inside, 0);
        }
        // The tile's corner shows the map background.
        EXPECT_EQ(image.pixel((tiles[size_t(i)].topLeft() + QPoint(1, 1)) * int(image.devicePixelRatio())),
                  cBackground);
        // The designation is written in the strip beneath, centred under
        // the tile.
        const QRect strip(cells[size_t(i)].left(), tiles[size_t(i)].bottom() + 1, cells[size_t(i)].width(), 16);
        const QRect label = DarkBounds(image, strip);
        ASSERT_FALSE(label.isEmpty());
        EXPECT_NEAR(label.center().x(), tiles[size_t(i)].center().x(), 3);
    }
    // The work file's own colours at the same indexes were not used.
    const int dpr = int(image.devicePixelRatio());
    const QRect whole(0, 0, image.width() / dpr, image.height() / dpr);
    EXPECT_EQ(Ink(image, cWorkRed, whole).Inside, 0);
    EXPECT_EQ(Ink(image, cWorkMagenta, whole).Inside, 0);
    // The definitions came through the cache from the library's file.
    EXPECT_GT(Cache->GetFileHits() + Cache->GetFileMiss(), 0);
}

} // namespace

} // namespace vyberznacektiletest
