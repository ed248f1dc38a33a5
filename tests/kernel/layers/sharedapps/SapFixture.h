/*
 * Builds a complete shared-applications layer for each test and lets the test look at what it
 * draws, identifies and asks of the sharing library. SetUp writes the two line files, wires the
 * server double and paint manager into the map and gives the layer a fresh configuration. A test
 * then calls Attach to add a file, and Draw or Identify to run the layer on window 0. Draw leaves
 * its picture and projection in the fixture, and PixelAt reads both, so it needs a Draw before it.
 * Calls reads the log that the library writes to the path in KARBO_SHARE_LOG.
 */
#pragma once
// The shared-application-files layer over real graphic files of a real store
// (two files of lines, RED and BLUE, in the tests' database), real stand-in
// sharing libraries, a server double whose entry "APP-V10" uses the tests'
// database, and a paint manager whose drawing report the tests read.
#include "../LayerGrfFixture.h"

#include "kernel/base/PaletteRoutines.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/display/DrawingReport.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/layers/sharedapps/LayerSap.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"

#include <QFile>
#include <QImage>

#include <ostream>

namespace saptest {

using namespace grftest;

inline QString u(const char* s) { return QString::fromUtf8(s); }

inline const QString ShareDir = QStringLiteral(SAP_SHARE_DIR);
// The database of the second application and one the server knows nothing of.
inline const QString OtherDb = QStringLiteral("CiziData");
inline const TMapCoordF Centre(1000, 1000);
// Opaque white. PixelAt and Colour force the alpha byte to FF too, so all three can be compared
// directly.
inline constexpr uint32_t Background = 0xFFFFFFFFu;
inline constexpr TPaletteColor RedColor = 1, BlueColor = 2;

// The server: the tests' database belongs to the entry "APP-V10", whose
// application "V10" has the stand-in library V10Share.
class TSapAsc : public TLayerAsc
{
public:
    QString FindAppEntryByDatabase(const QString& DatabaseName) override
    {
        // Every lookup is recorded, also one that finds nothing, so a test can see which databases
        // were asked for.
        Asked << DatabaseName;
        return DatabaseName.compare(Db, Qt::CaseInsensitive) == 0 ? Entry : QString();
    }
    QString AppEntryAppName(const QString& AppEntry) override
    {
        // "APP-V10" gives "V10"; an entry without the prefix gives an empty name.
        return AppEntry.startsWith(QStringLiteral("APP-")) ? AppEntry.mid(4) : QString();
    }
    QString AppEntryAppTitle(const QString& AppEntry) override
    {
        // An entry with no listed title is its own title; an empty entry has none.
        return AppEntry.isEmpty() ? QString() : Titles.value(AppEntry, AppEntry);
    }
    QString AppEntryList(const QString&) override { return List; }
    QString AppEntryDbProxy(const QString& AppEntry, TLayerType Layer) override
    {
        return Layer == ltGrf && AppEntry == Entry ? Db : QString();
    }
    // A table not put into Sizes has size 0.
    int64_t GetTableSize(const QString&, const QString& TableName) override { return Sizes.value(TableName, 0); }
    QString Entry = QStringLiteral("APP-V10");
    // This program's own entry comes first, as the server lists it.
    QString List = QStringLiteral("Karbolinex, APP-V10");
    QHash<QString, QString> Titles{{QStringLiteral("APP-V10"), QString::fromUtf8("Vodovodní síť")}};
    QHash<QString, int64_t> Sizes;
    QStringList Asked;
};

// A horizontal line at Y across X 920..1080.
inline IGrfObjectPtr Line(const TGrfIdt& Idt, double Y, TPaletteColor Color)
{
    auto o = NewMapObject<TObjLine>();
    o->SetIdt(Idt);
    // TMapCoordF takes Y first, so both ends share Y and the line runs 160 units along X.
    o->ElementAdd(TDynCoordFArray{TMapCoordF(Y, 920), TMapCoordF(Y, 1080)});
    o->SetLineColor(Color);
    o->SetLineWidth({5, muPixel});
    return o;
}

// Aborts the run once, at the first record read after Arm.
class TAbortOnce : public IProcessControlMgr
{
public:
    bool Armed = false;
    int Aborts = 0;
    void Increment(int32_t) override {}
    // Disarms itself before answering true, so the run after the aborted one goes through without
    // the test having to reset anything; Aborts tells whether the abort was really asked for.
    bool GetAbort() override
    {
        if (!Armed)
            return false;
        Armed = false;
        ++Aborts;
        return true;
    }
};

class LayerSap : public LayerGrfFixture
{
public:
    void SetUp() override
    {
        LayerGrfFixture::SetUp();
        RegisterGrfObjectClasses();
        // Set before the layer can load a library, so that the first call is already logged.
        qputenv("KARBO_SHARE_LOG", Log.file(QStringLiteral("calls.log")).toUtf8());
        SapAsc = std::make_shared<TSapAsc>();
        Map->SetAsc(SapAsc);
        Paint = TPaintMgr::Create(nullptr);
        Map->SetPaint(Paint);
        MakeLines(u("RED"), {Line(TGrfIdt::Make(2, 1, 0, 1), 1000, RedColor)});
        // One BLUE line lies exactly on the RED one at Y 1000, where the drawing order shows; the
        // one at 960 has no RED beneath it.
        MakeLines(u("BLUE"), {Line(TGrfIdt::Make(2, 1, 0, 2), 1000, BlueColor),
                              Line(TGrfIdt::Make(2, 1, 0, 3), 960, BlueColor)});
        Layer = std::make_shared<TLayerSap>();
        Layer->SetCfg(Layer->CreateLayerConfig());
        Layer->Libs().SearchPath = ShareDir;
        // Replaces the pause made while a library loads, so the tests don't sleep.
        Layer->Libs().Wait = [](int) {};
        // The same object as the layer's configuration, kept under its own type; what a test
        // changes through Sap acts on the layer at once.
        Sap = std::dynamic_pointer_cast<TLayerSapCfg>(Layer->Cfg());
        Sap->LoadConfiguration(TMapCfgStorage::Create(), u("Layers\\SAP"));
        Sap->SetScaleRange({0, 0});
        SetDefaultPalette(Palette);
    }
    void TearDown() override
    {
        // The libraries are ended while the log path is still set and the map still stands; the
        // base fixture goes last because Map is used until then.
        Layer->ClearCache();
        Layer.reset();
        Sap.reset();
        Map->SetPaint(nullptr);
        Map->SetProcessControl(nullptr);
        qunsetenv("KARBO_SHARE_LOG");
        LayerGrfFixture::TearDown();
    }
    // The ASSERT checks need a function returning void, and a failing one leaves only this helper:
    // SetUp would carry on with an incomplete file.
    void MakeLines(const QString& Table, const QList<IGrfObjectPtr>& Objects)
    {
        MakeFile(Table, {{1, u("Osy")}});
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(Db, Table, QString(), true, error);
        ASSERT_TRUE(file) << IdaErrorToStr(error).toStdString();
        auto palette = NewMapObject<TObjPalette>();
        palette->SetLayerType(ltGrf);
        palette->LoadDefault();
        ASSERT_TRUE(file->ObjectWrite(palette, false));
        for (const IGrfObjectPtr& o : Objects)
            ASSERT_TRUE(file->ObjectInsert(o, false)) << file->GetLastErrorStr().toStdString();
        file->Close();
    }
    // Attaches a file of the tests' database, drawn and identified in window 0.
    int Attach(const QString& Table)
    {
        Sap->FileAdd(true, Db, Table, QString());
        // The new file is taken to be the last in the list.
        const int index = Sap->GetFilesCount() - 1;
        const IGrfFileCfgPtr f = Sap->GetFileCfg(index);
        f->SetDraw(0, true);
        f->SetIdent(0, true);
        SetFileScale(index, {0, 0});
        f->SetAcceptExpiried(true);
        return index;
    }
    void SetFileScale(int Index, const TMapScaleRange& Range)
    {
        const IGrfFileCfgPtr f = Sap->GetFileCfg(Index);
        // GetCfg's result is held in a local record, so the range takes effect only through
        // SetCfg; the file's other settings are written back unchanged.
        TGrfFileCfgRec rec = f->GetCfg();
        rec.ScaleRange = Range;
        f->SetCfg(rec);
    }
    TReadResult Draw(double Scale = 1000)
    {
        // Wiped on each call, so pixels of an earlier drawing can't be mistaken for this one.
        Image.fill(Background);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&Image);
        canvas->Projection()->SetProjection(25.4, Centre, Scale, 0);
        // Kept beyond the life of the local canvas, for PixelAt.
        Projection = canvas->Projection();
        return Layer->Draw(twPaint, 0, *canvas);
    }
    uint32_t PixelAt(const TMapCoordF& P) const { return Image.pixel(Projection->TransformR2W(P)) | 0xFF000000u; }
    uint32_t Colour(TPaletteColor Index)
    {
        // The index is resolved through a scratch canvas with the same palette, which gives the
        // value PixelAt should return for a line of that colour.
        QImage probe(4, 4, QImage::Format_ARGB32);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&probe);
        return PaletteIndexToColor(*canvas, Palette, Index, 255) | 0xFF000000u;
    }
    QList<IMapObjectPtr> Identify()
    {
        const auto objects = std::make_shared<TMapObjects>();
        // Works on an image of its own, so the picture and projection of the last Draw stay as
        // they were.
        QImage image(200, 200, QImage::Format_ARGB32);
        TMapCanvasGdi::Ptr canvas = TMapCanvasGdi::CreateFromImage(&image);
        canvas->Projection()->SetProjection(25.4, Centre, 1000, 0);
        // The rectangle takes in the lines at Y 1000 of both files and leaves out the BLUE one at
        // 960.
        Layer->Ident(0, *canvas, TMapRectF{{995, 990}, {1045, 1010}, 0}, *objects);
        QList<IMapObjectPtr> list;
        for (int i = 0; i < objects->GetCount(); ++i)
            list << objects->GetObject(i);
        return list;
    }
    QStringList Report() const { return Paint->DrawingReport()->Rows(); }
    QStringList Calls() const
    {
        QFile f(Log.file(QStringLiteral("calls.log")));
        // No log file means that no library call has been logged yet, which is an empty list and
        // not an error.
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    karbo::test::TempDir Log;
    std::shared_ptr<TSapAsc> SapAsc;
    std::shared_ptr<TPaintMgr> Paint;
    std::shared_ptr<TLayerSap> Layer;
    TLayerSapCfgPtr Sap;
    TPalette Palette;
    QImage Image{200, 200, QImage::Format_ARGB32};
    // Null until the first Draw.
    IMapProjectionPtr Projection;
};

} // namespace saptest
