// Situation pictures of the objects in hand, over a real graphic file of a
// store of the embedded engine with its real cut-out table, the real layer
// manager and painting service, the stand-in archive, a recording
// application and a document-link double that keeps what is written. A
// recording layer in the draw order tells how the page was drawn; the cut-out
// mode is the real one, started by a dispatcher double.
#include "LayerGrfDrawFixture.h"

#include "kernel/base/MapWindowsIntf.h"
#include "kernel/display/MapProjection.h"
#include "kernel/display/OmCutOut.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/layers/grf/CutOutFile.h"
#include "kernel/server/StandInServer.h"
#include "support/ProgressLines.h"

#include <QBuffer>
#include <QImageReader>

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <ostream>

namespace layergrfsituationtest {

using namespace grftest;

namespace {

// Base name for the tables a test touches: the graphic file is opened under it, the cut-out table
// under it plus CutOutTableSuffix, and the document table is expected as ROADS_Doc.
const QString Roads = QStringLiteral("ROADS");

// One stored document of the double.
struct TStoredDoc
{
    TGrfIdt Idt;
    TDocumentObjectRec Rec;
    QByteArray Data;
};

// The document links of the work file: documents kept in memory with what a
// store keeps of them (topic, caption, type, time, checksum of the data).
class TDocsDouble : public IDocumentLinkFile
{
public:
    QList<TStoredDoc> Docs;
    QStringList Calls;
    // Any value but lrOK makes Write record the call and return at once, before it reads the
    // stream, so Docs stays as it was.
    TReadResult WriteResult = lrOK;
    // Add counts this up for all objects together and DeleteDoc never gives a number back, so a
    // replacing picture can be told from the one it replaced by its Id alone.
    int64_t NextId = 1;

    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override
    {
        return int(ReadDocs(Idt, DocTypes, Topic).size());
    }
    TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask DocTypes, const QString& Topic) override
    {
        TDocumentObjectRecs out;
        // DocTypes is a bit mask: type n passes when bit n is set, so type 0 needs mask 1. The
        // topic "*" matches every document; any other topic is compared without regard to case,
        // whereas Of further down compares it exactly.
        for (const TStoredDoc& d : Docs)
            if (d.Idt == Idt && (DocTypes & (1u << d.Rec.DocType)) &&
                (Topic == QStringLiteral("*") || d.Rec.TopicName.compare(Topic, Qt::CaseInsensitive) == 0))
                out << d.Rec;
        return out;
    }
    TReadResult Write(const TGrfIdt& Idt, const QString& Topic, const QString& Caption, const QString&,
                      const QString&, uint8_t DocType, const QDateTime& Time, const IStreamPtr& Stream,
                      TProgressMode, const QString&) override
    {
        // Recorded before the result is looked at, so refused writes show in Calls too.
        Calls << QStringLiteral("write %1 %2").arg(Idt.Number).arg(Caption);
        if (WriteResult != lrOK)
            return WriteResult;
        QByteArray data;
        char block[4096];
        // Takes the stream in blocks until a read gives nothing more. Only the n bytes really read
        // are appended, as the last block is usually short.
        for (int64_t n; (n = Stream->Read(block, sizeof block)) > 0;)
            data.append(block, qsizetype(n));
        Add(Idt, Topic, Caption, DocType, data);
        // Add knows no time. It has just appended the new document, so last() is the one to date;
        // anything appended in between would get the date instead.
        Docs.last().Rec.Date = Time;
        return lrOK;
    }
    bool DeleteDoc(const TGrfIdt& Idt, const TDocumentLink& Link, TProgressMode, const QString&) override
    {
        Calls << QStringLiteral("delete %1 %2").arg(Idt.Number).arg(Link.Id);
        for (int i = 0; i < Docs.size(); ++i)
            if (Docs.at(i).Idt == Idt && Docs.at(i).Rec.Link() == Link) {
                // Removing shifts the following entries down, so the loop must end here and not go
                // on with the same index. At most one document goes per call.
                Docs.removeAt(i);
                return true;
            }
        return false;
    }
    // A document as a store keeps it: its sum from 0, as the stores count.
    void Add(const TGrfIdt& Idt, const QString& Topic, const QString& Caption, uint8_t DocType,
             const QByteArray& Data)
    {
        TStoredDoc d;
        d.Idt = Idt;
        d.Rec.Site = QStringLiteral("Foto");
        d.Rec.Id = NextId++;
        d.Rec.TopicName = Topic;
        d.Rec.Name = Caption;
        d.Rec.DocType = DocType;
        d.Rec.CheckSum = uint32_t(adler32(0, reinterpret_cast<const Bytef*>(Data.constData()), uInt(Data.size())));
        d.Data = Data;
        Docs << d;
    }
    QList<TStoredDoc> Of(const TGrfIdt& Idt, const QString& Topic) const
    {
        QList<TStoredDoc> out;
        for (const TStoredDoc& d : Docs)
            if (d.Idt == Idt && d.Rec.TopicName == Topic)
                out << d;
        return out;
    }
};

// The application as the situation asks it, recording every call.
class TSituationApp : public TDrawApp
{
public:
    QStringList Calls;
    bool Prepare = true;
    // Numbers of the objects that AcceptObject turns down. Only the number counts, not the rest of
    // the identifier.
    QSet<int32_t> RefuseAccept;

    bool PrepareAction(TDBAction Action, QString& LogText) override
    {
        Calls << QStringLiteral("prepare %1").arg(int(Action));
        LogText = Prepare ? QString() : QStringLiteral("Akce není povolena");
        return Prepare;
    }
    void BeginAction(TDBAction Action) override { Calls << QStringLiteral("begin %1").arg(int(Action)); }
    void EndAction(TDBAction Action) override { Calls << QStringLiteral("end %1").arg(int(Action)); }
    // The text and the result go together: an empty LogText means accepted, and a refusal always
    // carries its reason, such as "nepřijato 2" for object 2.
    bool AcceptObject(TDBAction Action, IGrfObject& GrfObj, QString& LogText) override
    {
        const int32_t n = GrfObj.GetIdt().Number;
        Calls << QStringLiteral("accept %1 %2").arg(int(Action)).arg(n);
        LogText = RefuseAccept.contains(n) ? QStringLiteral("nepřijato %1").arg(n) : QString();
        return LogText.isEmpty();
    }
    QString ObjectName(const std::shared_ptr<IMapObject>& MapObject) override
    {
        return QStringLiteral("Objekt %1").arg(MapObject->GetIdt().Number);
    }
};

// How one layer was asked to draw.
struct TDrawCall
{
    TTarget Target;
    TWinID WinID;
    TMapCoordF Centre;
    double Scale;
    float Rotation;
    double Dpi;
    int Width;
    int Height;
};

// A layer of the draw order that records each drawing.
class TRecordingLayer : public TLayerComm
{
public:
    TRecordingLayer() : TLayerComm(ltWms) {}
    // Static because the layer manager gets its layers from the registered factory and the tests
    // hold no pointer to them. It therefore outlives a test, and SetUp has to clear it.
    static inline QList<TDrawCall> Calls;
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MC) override
    {
        // The values are copied out while the drawing runs, so the tests can check them after the
        // page and its projection are gone.
        const IMapProjectionPtr pr = MC.Projection();
        Calls << TDrawCall{Target,        WinID,           pr->Center(),       pr->Scale(),
                           pr->Rotation(), pr->ClientDpi(), pr->ClientWidth(), pr->ClientHeight()};
        return lrOK;
    }
};

// A map window reduced to its number and its projection; the drawing calls do nothing. Its number
// 0 has to agree with the one TWindows::GetWindow answers to.
class TWindow : public IMapWindow
{
public:
    explicit TWindow(const IMapProjectionPtr& Pr) : FPr(Pr) {}
    TWinID GetWinID() const override { return 0; }
    IMapProjectionPtr GetProjection() const override { return FPr; }
    void RedrawMap() override {}
    void RedrawModes() override {}
    void Memory(const QString&, int, TWindowZoom) override {}
    void RedrawSelect() override {}
    void DrawObject(const TObjectDraw&, TObjectCanvas, TLayerRenderQuality, bool) override {}

private:
    IMapProjectionPtr FPr;
};

class TWindows : public IMapWindows
{
public:
    // Null stands for no active window; GetWindow(0) then gives null as well.
    IMapWindowPtr Active;
    IMapWindowPtr GetWindow(TWinID WinID) const override { return WinID == 0 ? Active : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    void RedrawSelect() override {}
};

class TGui : public IMapGUI
{
public:
    std::shared_ptr<TWindows> Windows = std::make_shared<TWindows>();
    std::shared_ptr<IMapWindows> GetMapWindows() override { return Windows; }
    void RefreshCfg() override {}
    void RefreshControls() override {}
};

// The dispatcher as the situation asks it: it records the stopped kinds and
// starts the real cut-out mode.
class TOmd : public IMapOMD
{
public:
    QStringList Calls;
    TOperatingModeTypes Stopped;
    bool Refuse = false;
    // Filled only when omCutOut is activated, and null until then. The tests read the frame from
    // it and reach the mode's callback through it, as AcceptFrame does.
    std::shared_ptr<TOmCutOut> CutOut;

    void RefreshCfg() override {}
    bool ModesDeactivate(const TOperatingModeTypes& Modes) override
    {
        Calls << QStringLiteral("deactivate");
        // Kept even when the call is refused, so a test can look at the requested kinds either
        // way.
        Stopped = Modes;
        return !Refuse;
    }
    void ModeActivate(TOperatingModeType Mode, TDBAction Action) override
    {
        Calls << QStringLiteral("activate %1 %2").arg(int(Mode)).arg(int(Action));
        if (Mode == omCutOut)
            CutOut = TOperatingMode::Create<TOmCutOut>(Mode, Action);
    }
    std::shared_ptr<IOperatingMode> GetRunningMode(TOperatingModeType Mode) override
    {
        return Mode == omCutOut ? CutOut : nullptr;
    }
};

// The start of a JPEG's first quantisation table: libjpeg's table at
// quality 50 is the standard luminance table itself, in zigzag order.
const QByteArray Quality50Luminance = QByteArray::fromHex("100b0c0e0c0a100e");

// Returns the first eight of the table's 64 entries, which follow the marker in zigzag order.
// Without a marker the result is empty and the comparison with Quality50Luminance fails.
QByteArray FirstQuantisationTable(const QByteArray& Jpeg)
{
    const int at = int(Jpeg.indexOf(QByteArray::fromHex("ffdb")));
    // Marker, length (2 bytes), precision and table number (1 byte).
    return at < 0 ? QByteArray() : Jpeg.mid(at + 5, 8);
}

// Goes to zlib directly and not through CalcAdler32, so the expected sum does not come from the
// function that the tests of the sum check.
uint32_t ZlibSumFromZero(const QByteArray& Data)
{
    return uint32_t(adler32(0, reinterpret_cast<const Bytef*>(Data.constData()), uInt(Data.size())));
}

} // namespace

// Builds a work file with three objects and puts doubles around the real layer. A test picks its
// object with WorkOn or SelectFile, runs Situation or MakeSituation, and then reads the results
// from Docs, Omd, Standin, Situations and TRecordingLayer::Calls.
class LayerGrfSituation : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        // The factory must be known before CreateLayers below asks for a ltWms layer. The
        // registration is global, so TearDown takes it back.
        RegisterLayerClass(ltWms, [] { return std::make_shared<TRecordingLayer>(); });
        TRecordingLayer::Calls.clear();
        LayerGrfDraw::SetUp();
        Mgr->CreateLayers({ltGrf, ltWms}, nullptr);
        Grf = std::dynamic_pointer_cast<TLayerGRF>(Mgr->GetGrf());
        ASSERT_TRUE(Grf);
        Grf->SetApp(App);
        Cfg = std::dynamic_pointer_cast<TLayerGrfCfg>(Grf->Cfg());
        ASSERT_TRUE(Cfg);
        Cfg->SetDraw(0, true);
        ShowRoadsAlone();
        Mgr->SetDrawOrder(0, {ltWms, ltGrf});
        Situations = std::make_shared<TSituationApp>();
        Grf->SetApp(Situations);
        Grf->Activate();
        {
            // The block lets go of the file pointer before the rest of the set-up and the test,
            // which open the file again on their own.
            IGrfFilePtr file = OpenFile(Roads);
            ASSERT_TRUE(file->ObjectInsert(Line(ThirdIdt, 1060, ThirdColor), false));
        }
        Standin = std::make_shared<TStandInArchiveMgr>();
        Map->SetArchive(Standin);
        // This time and the user on the next line are what a newly written cut-out record must
        // carry in its history: 46000.25 and 9, set apart from the 45000 and 4 of the records the
        // tests write themselves.
        LayerAsc->Time = 46000.25;
        SysAdmin->User = 9;
        Gui = std::make_shared<TGui>();
        auto pr = TMapProjection::Create(200, 200);
        // At 25.4 dots per inch a pixel is one millimetre, which at scale 1000 is one metre on the
        // ground. The 200 by 200 window thus shows 200 m each way, upright.
        pr->SetProjection(25.4, Centre, 1000, 0);
        // The same projection object that the active window hands out, so a test that calls
        // Window->SetProjection changes what the layer sees as the active window.
        Window = pr;
        Gui->Windows->Active = std::make_shared<TWindow>(pr);
        Map->SetGUI(Gui);
        Omd = std::make_shared<TOmd>();
        Map->SetOMD(Omd);
        Progress = std::make_shared<karbo::test::TProgressLines>();
        ProgressScope = std::make_unique<TProgressPresenterScope>(Progress);
        // SetOpen hands back the opener it replaces. The new one captures this fixture, so it must
        // not stay installed after the test; TearDown puts the old one back.
        PreviousOpen = TDocumentLinkFile::SetOpen([this](const QString& Session, const QString&, const QString& Table,
                                                         const QString&, bool CanCreate, TIdaError&) {
            OpenedDocs << Session + QLatin1Char('/') + Table + (CanCreate ? QStringLiteral(" create") : QString());
            // Every opening gives the same double, so pictures written in one run are found by the
            // next, as they would be in a table.
            return std::static_pointer_cast<IDocumentLinkFile>(Docs);
        });
    }
    void TearDown() override
    {
        // Done first, while the fixture the opener points to is still whole. The window and
        // dispatcher doubles are then taken off the map before the base class ends its own part.
        TDocumentLinkFile::SetOpen(PreviousOpen);
        ProgressScope.reset();
        Map->SetOMD(nullptr);
        Map->SetGUI(nullptr);
        LayerGrfDraw::TearDown();
        RegisterLayerClass(ltWms, nullptr);
    }

    ICutOutFilePtr CutOuts()
    {
        TIdaError error;
        ICutOutFilePtr f = TCutOutFile::Open(Db, Roads + CutOutTableSuffix, error);
        EXPECT_TRUE(f) << IdaErrorToStr(error).toStdString();
        return f;
    }
    IGrfObjectPtr Object(const TGrfIdt& Idt) { return OpenFile(Roads)->ObjectReadGrf(Idt); }
    // Makes one object the work of the layer without checking that it exists; a test uses this
    // with a number that is not in the file.
    void WorkOn(const TGrfIdt& Idt) { Grf->WorkActivate(QStringLiteral("situace"), Roads, QString(), Idt); }
    QStringList ArchiveSteps() const
    {
        QStringList out;
        // Only the outer begin and end steps are kept, so a test can check that a run is one
        // archive action without depending on the steps inside it.
        for (const TStandInArchiveStep& s : Standin->Steps())
            if (s.Kind == TStandInArchiveStep::skBegin)
                out << QStringLiteral("begin ") + s.Caption;
            else if (s.Kind == TStandInArchiveStep::skEnd)
                out << QStringLiteral("end");
        return out;
    }
    QStringList Errors() const { return ShownOf(dtERR); }
    QStringList Situace(const TGrfIdt& Idt) const
    {
        QStringList out;
        // Lists captions of all document types under the topic, not only pictures, in the order
        // they were added.
        for (const TStoredDoc& d : Docs->Of(Idt, QStringLiteral("Situace")))
            out << d.Rec.Name;
        return out;
    }
    // Accepts the running frame moved by Shift.
    void AcceptFrame(const TMapCoordF& Shift = {}, bool Ok = true)
    {
        // Calls the mode's callback directly, in place of a user who moves the frame and confirms
        // it; Ok false stands for cancelling. A failed ASSERT leaves only this helper, and the
        // calling test runs on.
        ASSERT_TRUE(Omd->CutOut);
        ASSERT_TRUE(Omd->CutOut->GetCallBack());
        Omd->CutOut->GetCallBack()(Ok, Omd->CutOut->GetOrigin() + Shift, Omd->CutOut->GetScale(),
                                   Omd->CutOut->GetRotation());
    }

    std::shared_ptr<TSituationApp> Situations;
    std::shared_ptr<TStandInArchiveMgr> Standin;
    std::shared_ptr<TGui> Gui;
    IMapProjectionPtr Window;
    std::shared_ptr<TOmd> Omd;
    std::shared_ptr<karbo::test::TProgressLines> Progress;
    std::unique_ptr<TProgressPresenterScope> ProgressScope;
    std::shared_ptr<TDocsDouble> Docs = std::make_shared<TDocsDouble>();
    QStringList OpenedDocs;
    TDocumentLinkFile::TOpenProc PreviousOpen;
};

// --- the sum -------------------------------------------------------------------

struct TSumCase
{
    const char* Name;
    uint32_t Start;
    const char* Text;
    uint32_t Sum;
};
// Without it googletest would print the parameter as raw bytes, with pointer values that change
// from run to run.
void PrintTo(const TSumCase& c, std::ostream* os) { *os << c.Name; }

class Adler32FromZero : public testing::TestWithParam<TSumCase>
{
};

// The sums of the standard form (from 1) are the published ones; from 0 the
// low half is the byte sum (one less) and the high half loses one per byte.
const TSumCase SumCases[] = {
    {"EmptyKeepsTheStart", 0, "", 0},
    {"StandardStart", 1, "Wikipedia", 0x11E60398},
    {"FromZero", 0, "Wikipedia", 0x11DD0397},
    {"OneByteFromZero", 0, "a", 0x00610061},
};
INSTANTIATE_TEST_SUITE_P(Cases, Adler32FromZero, testing::ValuesIn(SumCases),
                         [](const testing::TestParamInfo<TSumCase>& Info) { return std::string(Info.param.Name); });

// For "a" from 0 the low half becomes 97 and the high half adds that once, which gives 0x00610061.
// From 1 to 0 over the nine bytes of "Wikipedia", 0x11E6 falls by 9 to 0x11DD and 0x0398 by 1 to
// 0x0397.
TEST_P(Adler32FromZero, SumsTheBytes)
{
    const QByteArray text(GetParam().Text);
    EXPECT_EQ(CalcAdler32(GetParam().Start, text.constData(), text.size()), GetParam().Sum);
}

TEST(Adler32FromZeroParts, ASumCarriedOnEqualsTheWholeOne)
{
    const QByteArray text("Situace objektu 12");
    // Splits the 18 bytes after "Situace": the sum of the first 7 is the start value for the other
    // 11. This is what lets a picture be summed in pieces.
    const uint32_t first = CalcAdler32(0, text.constData(), 7);
    EXPECT_EQ(CalcAdler32(first, text.constData() + 7, text.size() - 7), CalcAdler32(0, text.constData(), text.size()));
}

// --- the picture ----------------------------------------------------------------

TEST_F(LayerGrfSituation, ThePictureIsAPageAt300DpiStoredAsJpeg50WithItsSumFromZero)
{
    WorkOn(LineIdt);
    const IGrfObjectPtr obj = Object(LineIdt);
    ASSERT_TRUE(obj);
    Grf->MakeSituation(obj, u("Úsek 1"), TMapCoordF(1000, 950), 1000, 0.5f);

    EXPECT_EQ(OpenedDocs, QStringList{u("applic/ROADS_Doc create")});
    const QList<TStoredDoc> docs = Docs->Of(LineIdt, u("Situace"));
    ASSERT_EQ(docs.size(), 1);
    const TStoredDoc& d = docs.first();
    EXPECT_EQ(d.Rec.Name, u("Úsek 1"));
    EXPECT_EQ(d.Rec.DocType, dtPicture);
    EXPECT_EQ(d.Rec.CheckSum, ZlibSumFromZero(d.Data));
    // QBuffer wants a pointer to a changeable array, but the reader opens it for reading only, so
    // the stored data is not altered.
    QBuffer buffer(const_cast<QByteArray*>(&d.Data));
    QImageReader reader(&buffer);
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage picture = reader.read();
    // The page is 0.19 by 0.24 m. At 300 dots per inch 0.19 / 0.0254 * 300 is 2244.09 and 0.24 /
    // 0.0254 * 300 is 2834.65, rounded to 2244 and 2835.
    EXPECT_EQ(picture.size(), QSize(2244, 2835));
    EXPECT_EQ(FirstQuantisationTable(d.Data).toHex(), Quality50Luminance.toHex());
    // The object is drawn about the page's centre, on a white page.
    int darkest = 255;
    // A patch of 9 by 9 pixels about the middle, since rounding may shift a thin line by a pixel.
    // JPEG at quality 50 also blurs it, hence limits of 200 and 240 and not exact colours.
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx)
            darkest = std::min(darkest, qGray(picture.pixel(1122 + dx, 1417 + dy)));
    EXPECT_LT(darkest, 200);
    EXPECT_GT(qGray(picture.pixel(20, 20)), 240);

    // The layers drew for print in the window's order, on the page turned
    // back by the frame's rotation.
    ASSERT_EQ(TRecordingLayer::Calls.size(), 1);
    const TDrawCall& c = TRecordingLayer::Calls.first();
    EXPECT_EQ(c.Target, twPrint);
    EXPECT_EQ(c.WinID, 0);
    EXPECT_DOUBLE_EQ(c.Centre.Y, 1000);
    EXPECT_DOUBLE_EQ(c.Centre.X, 950);
    EXPECT_DOUBLE_EQ(c.Scale, 1000);
    EXPECT_FLOAT_EQ(c.Rotation, -0.5f);
    EXPECT_DOUBLE_EQ(c.Dpi, 300);
    EXPECT_EQ(c.Width, 2244);
    EXPECT_EQ(c.Height, 2835);
}

// The caption differs only in case, which counts as the same. Neither a write nor a delete may
// follow, and the stored caption keeps its first spelling.
TEST_F(LayerGrfSituation, TheSameMapAndCaptionWriteNothingTheSecondTime)
{
    WorkOn(LineIdt);
    const IGrfObjectPtr obj = Object(LineIdt);
    Grf->MakeSituation(obj, u("Úsek"), TMapCoordF(1000, 950), 1000, 0);
    Docs->Calls.clear();
    Grf->MakeSituation(obj, u("ÚSEK"), TMapCoordF(1000, 950), 1000, 0);
    EXPECT_TRUE(Docs->Calls.isEmpty()) << Docs->Calls.join(u", ").toStdString();
    EXPECT_EQ(Situace(LineIdt), QStringList{u("Úsek")});
}

struct TChangeCase
{
    const char* Name;
    const char* Caption;
    // The graphic file, hidden in the first run, is shown in the second.
    bool ShowFile;
};
void PrintTo(const TChangeCase& c, std::ostream* os) { *os << c.Name; }

class SituationChange : public LayerGrfSituation, public testing::WithParamInterface<TChangeCase>
{
};

const TChangeCase ChangeCases[] = {
    {"Caption", "Úsek nový", false},
    {"Map", "Úsek", true},
};
INSTANTIATE_TEST_SUITE_P(Cases, SituationChange, testing::ValuesIn(ChangeCases),
                         [](const testing::TestParamInfo<TChangeCase>& Info) { return std::string(Info.param.Name); });

TEST_P(SituationChange, ReplacesTheSituationPictureAndNothingElse)
{
    WorkOn(LineIdt);
    // Documents that are not situation pictures of the object.
    Docs->Add(LineIdt, u("Foto"), u("Úsek"), dtPicture, "foto");
    // Same object, topic and caption as the picture, but type 0: only the type keeps it from being
    // replaced. The other two documents differ by topic and by object.
    Docs->Add(LineIdt, u("Situace"), u("Úsek"), 0, "text");
    Docs->Add(AreaIdt, u("Situace"), u("Úsek"), dtPicture, "jiný objekt");
    const IGrfObjectPtr obj = Object(LineIdt);
    if (GetParam().ShowFile)
        FileCfg(Roads)->SetDraw(0, false);
    Grf->MakeSituation(obj, u("Úsek"), TMapCoordF(1000, 950), 1000, 0);
    const QList<TStoredDoc> first = Docs->Of(LineIdt, u("Situace"));
    // The text document and the new picture. The picture was added later, so it is the last one
    // and its Id is the one that must be deleted.
    ASSERT_EQ(first.size(), 2);
    const int64_t firstId = first.last().Rec.Id;
    // Changes the map only in the Map case. In the Caption case the file was shown already, so the
    // second picture differs by its caption alone.
    FileCfg(Roads)->SetDraw(0, true);
    Docs->Calls.clear();
    Grf->MakeSituation(obj, u(GetParam().Caption), TMapCoordF(1000, 950), 1000, 0);

    // Written first, then the outdated one deleted.
    EXPECT_EQ(Docs->Calls, (QStringList{QStringLiteral("write 1 ") + u(GetParam().Caption),
                                        QStringLiteral("delete 1 %1").arg(firstId)}));
    const QList<TStoredDoc> pictures = Docs->Of(LineIdt, u("Situace"));
    ASSERT_EQ(pictures.size(), 2);
    // The text document keeps its place; the old picture is gone from behind it and the new one
    // has moved up to index 1.
    EXPECT_EQ(pictures.at(0).Rec.DocType, 0);
    EXPECT_EQ(pictures.at(1).Rec.Name, u(GetParam().Caption));
    EXPECT_NE(pictures.at(1).Rec.Id, firstId);
    EXPECT_EQ(Docs->Of(LineIdt, u("Foto")).size(), 1);
    EXPECT_EQ(Situace(AreaIdt), QStringList{u("Úsek")});
}

TEST_F(LayerGrfSituation, AFailedWriteKeepsTheOldPictureAndIsReported)
{
    WorkOn(LineIdt);
    const IGrfObjectPtr obj = Object(LineIdt);
    Grf->MakeSituation(obj, u("Úsek"), TMapCoordF(1000, 950), 1000, 0);
    Docs->WriteResult = lrError;
    // Outside a progress run its lines are shown as messages.
    Grf->MakeSituation(obj, u("Úsek nový"), TMapCoordF(1000, 950), 1000, 0);
    EXPECT_EQ(Situace(LineIdt), QStringList{u("Úsek")});
    ASSERT_EQ(Errors().size(), 1);
    EXPECT_TRUE(Errors().first().endsWith(u(": chyba při zápisu situace"))) << Errors().first().toStdString();
    // An abort keeps the old picture just as an error does, but is shown as a plain message: the
    // number of errors stays at the one from the failed write.
    Docs->WriteResult = lrAbort;
    Grf->MakeSituation(obj, u("Úsek nový"), TMapCoordF(1000, 950), 1000, 0);
    EXPECT_EQ(Situace(LineIdt), QStringList{u("Úsek")});
    EXPECT_EQ(ShownTexts().last(), u("Přerušeno uživatelem"));
    EXPECT_EQ(Errors().size(), 1);
}

// --- one object -------------------------------------------------------------------

TEST_F(LayerGrfSituation, OneObjectNeedsTheActiveWindowAndTheObject)
{
    Gui->Windows->Active = nullptr;
    WorkOn(LineIdt);
    Grf->Situation();
    EXPECT_EQ(Errors(), QStringList{u("Není aktivní mapové okno!")});
    Shown.clear();
    // No object with number 77 is in the file, so the search fails although the window, restored
    // or not, is what the first half of the test was about.
    const TGrfIdt missing = TGrfIdt::Make(2, 1, 0, 77);
    WorkOn(missing);
    Grf->Situation();
    EXPECT_EQ(Errors(), QStringList{missing.ToString() + u(": objekt nenalezen")});
    EXPECT_TRUE(Omd->Calls.isEmpty());
}

TEST_F(LayerGrfSituation, ARefusedPreparationIsShownAsAnError)
{
    Situations->Prepare = false;
    WorkOn(LineIdt);
    Grf->Situation();
    EXPECT_EQ(Errors(), QStringList{u("Akce není povolena")});
    EXPECT_TRUE(Omd->Calls.isEmpty());
}

TEST_F(LayerGrfSituation, OneObjectStartsTheCutOutModeWithTheRememberedFrame)
{
    TCutOutRec rec;
    rec.Idt = LineIdt;
    // The frame is kept as an offset from the object's origin, not as a place on the map. With the
    // line's origin at (1000, 950) it comes out at (1005, 947), as checked below.
    rec.Move = TMapCoordF(5, -3);
    rec.Scale = 2000;
    rec.Rotation = 0.25f;
    rec.History = THistoryRec{45000, 4, 45000, 4};
    ASSERT_TRUE(CutOuts()->Write(rec));
    WorkOn(LineIdt);
    Grf->Situation();

    EXPECT_EQ(Omd->Calls, (QStringList{u("deactivate"), QStringLiteral("activate %1 %2").arg(int(omCutOut)).arg(int(dbaNone))}));
    for (TOperatingModeType m : {omGrfSelect, omZoom, omMoveView, omRotateView, omScaleView, omSkewView,
                                 omMeasureDistance, omIdent, omFollowContour, omGeodetic, omVideo})
        EXPECT_TRUE(Omd->Stopped.Contains(m)) << int(m);
    // The mode about to start must not be among those being stopped.
    EXPECT_FALSE(Omd->Stopped.Contains(omCutOut));
    const auto mode = Omd->CutOut;
    ASSERT_TRUE(mode);
    EXPECT_DOUBLE_EQ(mode->PageWidth(), 0.19);
    EXPECT_DOUBLE_EQ(mode->PageHeight(), 0.24);
    // The line's origin is the middle of its rectangle.
    EXPECT_EQ(mode->Default(), (tOMCutOutRec{1000, 0, TMapCoordF(1000, 950)}));
    EXPECT_EQ(mode->Data(), (tOMCutOutRec{2000, 0.25f, TMapCoordF(1005, 947)}));
    EXPECT_EQ(mode->MemoryCount(), 1);
    EXPECT_TRUE(Docs->Docs.isEmpty());
}

TEST_F(LayerGrfSituation, AcceptingAnUnchangedFrameMakesThePictureOnly)
{
    TCutOutRec rec;
    rec.Idt = LineIdt;
    rec.Move = TMapCoordF(5, -3);
    rec.Scale = 2000;
    rec.Rotation = 0.25f;
    rec.History = THistoryRec{45000, 4, 45000, 4};
    ASSERT_TRUE(CutOuts()->Write(rec));
    WorkOn(LineIdt);
    Grf->Situation();
    // Drops the calls made while the mode was being started, so what follows is the accepting
    // alone: one begin and one end, with no second prepare.
    Situations->Calls.clear();
    AcceptFrame();

    TCutOutRec stored;
    ASSERT_TRUE(CutOuts()->Read(LineIdt, stored));
    // The whole record is compared, history included. Time 45000 and user 4 would have become
    // 46000.25 and 9 had the frame been written again.
    EXPECT_EQ(stored, rec);
    EXPECT_EQ(Situace(LineIdt), QStringList{u("Objekt 1")});
    EXPECT_EQ(Situations->Calls, (QStringList{u("begin 35"), u("end 35")}));
    EXPECT_EQ(ArchiveSteps(), (QStringList{u("begin situační detail"), u("end")}));
}

TEST_F(LayerGrfSituation, AcceptingAMovedFrameRemembersItWithTheServersTime)
{
    WorkOn(LineIdt);
    Grf->Situation();
    // Without a record the mode shows the default frame.
    ASSERT_EQ(Omd->CutOut->Data(), Omd->CutOut->Default());
    AcceptFrame(TMapCoordF(10, 0));

    TCutOutRec stored;
    ASSERT_TRUE(CutOuts()->Read(LineIdt, stored));
    // The accepted origin is (1010, 950); less the line's origin (1000, 950) this leaves the
    // offset (10, 0) to be stored.
    EXPECT_DOUBLE_EQ(stored.Move.Y, 10);
    EXPECT_DOUBLE_EQ(stored.Move.X, 0);
    EXPECT_DOUBLE_EQ(stored.Scale, 1000);
    EXPECT_DOUBLE_EQ(stored.Rotation, 0);
    EXPECT_EQ(stored.History, (THistoryRec{46000.25, 9, 46000.25, 9}));
    EXPECT_EQ(Situace(LineIdt), QStringList{u("Objekt 1")});
    ASSERT_FALSE(TRecordingLayer::Calls.isEmpty());
    EXPECT_DOUBLE_EQ(TRecordingLayer::Calls.last().Centre.Y, 1010);
}

TEST_F(LayerGrfSituation, ACancelledFrameChangesNothing)
{
    WorkOn(LineIdt);
    Grf->Situation();
    AcceptFrame(TMapCoordF(10, 0), false);
    TCutOutRec stored;
    EXPECT_FALSE(CutOuts()->Read(LineIdt, stored));
    EXPECT_TRUE(Docs->Docs.isEmpty());
    // The archive action begins only once a frame is accepted, so cancelling leaves no step
    // behind.
    EXPECT_TRUE(Standin->Steps().isEmpty());
}

// --- default frames ------------------------------------------------------------------

struct TFrameCase
{
    const char* Name;
    // A line along X of that length about (1000, 1000).
    double Length;
    double WindowRotation;
    double Scale;
};
void PrintTo(const TFrameCase& c, std::ostream* os) { *os << c.Name; }

class SituationDefaultFrame : public LayerGrfSituation, public testing::WithParamInterface<TFrameCase>
{
};

// A length along X spans the page's height in an upright window and its
// width in a window turned by a right angle; 1.5 times it fills the page.
const TFrameCase FrameCases[] = {
    {"SmallAtOneToThousand", 60, 0, 1000},
    {"LargeFitsTheHeight", 600, 0, 600 * 1.5 / 0.24},
    {"LargeUprightInATurnedWindow", 600, std::numbers::pi / 2, 600 * 1.5 / 0.19},
};
INSTANTIATE_TEST_SUITE_P(Cases, SituationDefaultFrame, testing::ValuesIn(FrameCases),
                         [](const testing::TestParamInfo<TFrameCase>& Info) { return std::string(Info.param.Name); });

// With 60 m the fit would be 60 * 1.5 / 0.24 = 375, and the scale stays at 1000. With 600 m it is
// 3750 by the page's height and about 4736.8 by its width.
TEST_P(SituationDefaultFrame, FitsTheObjectUprightInTheWindow)
{
    const TGrfIdt idt = TGrfIdt::Make(2, 1, 0, 40);
    {
        auto o = NewMapObject<TObjLine>();
        o->SetIdt(idt);
        const double h = GetParam().Length / 2;
        o->ElementAdd(TDynCoordFArray{TMapCoordF(1000, 1000 - h), TMapCoordF(1000, 1000 + h)});
        ASSERT_TRUE(OpenFile(Roads)->ObjectInsert(o, false));
    }
    // Must come before Situation, which takes the window's rotation for the default frame. The
    // frame turns the opposite way, so its rotation is the window's with the sign changed.
    Window->SetProjection(25.4, Centre, 1000, float(GetParam().WindowRotation));
    WorkOn(idt);
    Grf->Situation();
    ASSERT_TRUE(Omd->CutOut);
    const tOMCutOutRec def = Omd->CutOut->Default();
    EXPECT_NEAR(def.Scale, GetParam().Scale, 1e-3);
    EXPECT_FLOAT_EQ(def.Rotation, -float(GetParam().WindowRotation));
    EXPECT_NEAR(def.Origin.Y, 1000, 1e-9);
    EXPECT_NEAR(def.Origin.X, 1000, 1e-9);
}

// --- several objects -----------------------------------------------------------------

TEST_F(LayerGrfSituation, SeveralObjectsAreAskedForAndUseRememberedOrDefaultFrames)
{
    // Leaves the recording layer alone in the draw order: the test is about the frames, and each
    // picture adds exactly one entry to TRecordingLayer::Calls.
    Mgr->SetDrawOrder(0, {ltWms});
    // The frame of the third line was placed 4 m beside it, when it lay
    // elsewhere: it moves with the line.
    TCutOutRec rec;
    rec.Idt = ThirdIdt;
    rec.Move = TMapCoordF(4, 0);
    rec.Scale = 1500;
    rec.Rotation = 0.5f;
    ASSERT_TRUE(CutOuts()->Write(rec));
    Grf->SelectFile()->Make({LineIdt, AreaIdt, ThirdIdt});
    ASSERT_EQ(Grf->WorkCount(), 3);
    // The reply to the question. A refusal must leave no document, and as the calls are not
    // cleared before the second run, the three frames found later also show that nothing was
    // drawn.
    Answer = false;
    Grf->Situation();
    EXPECT_EQ(ShownOf(dtQST), QStringList{u("Generovat situační detail pro vybrané objekty (3)?")});
    EXPECT_TRUE(Docs->Docs.isEmpty());

    Answer = true;
    Situations->Calls.clear();
    Grf->Situation();
    EXPECT_EQ(Situace(LineIdt), QStringList{u("Objekt 1")});
    EXPECT_EQ(Situace(AreaIdt), QStringList{u("Objekt 2")});
    EXPECT_EQ(Situace(ThirdIdt), QStringList{u("Objekt 3")});
    QStringList frames;
    // One entry per object in the order of the selection. The third is 1060 + 4 = 1064 along Y, at
    // its remembered scale 1500, with its rotation 0.5 turned to -0.5.
    for (const TDrawCall& c : TRecordingLayer::Calls)
        frames << QStringLiteral("%1 %2 %3 %4").arg(c.Centre.Y).arg(c.Centre.X).arg(c.Scale).arg(c.Rotation);
    // Default frames about the line's and the area's origins, the third
    // line's remembered one from its origin.
    EXPECT_EQ(frames, (QStringList{u("1000 950 1000 0"), u("1060 1060 1000 0"), u("1064 950 1500 -0.5")}));
    // Several objects are done without the cut-out mode, and default frames used for them are not
    // written to the cut-out table.
    EXPECT_TRUE(Omd->Calls.isEmpty());
    TCutOutRec stored;
    EXPECT_FALSE(CutOuts()->Read(LineIdt, stored));
    EXPECT_FALSE(CutOuts()->Read(AreaIdt, stored));
    // One archive action spans all three objects, not one for each.
    EXPECT_EQ(ArchiveSteps(), (QStringList{u("begin situační detail"), u("end")}));
    EXPECT_EQ(Situations->Calls.first(), u("prepare 35"));
    EXPECT_EQ(Situations->Calls.at(1), u("begin 35"));
    EXPECT_EQ(Situations->Calls.last(), u("end 35"));
}

TEST_F(LayerGrfSituation, ARefusedObjectIsAProgressWarningAndTheOthersGoOn)
{
    Mgr->SetDrawOrder(0, {ltWms});
    // The area has number 2. Its refusal must give neither a picture nor an end to the run, only a
    // single progress line that closes with the application's reason.
    Situations->RefuseAccept = {2};
    Grf->SelectFile()->Make({LineIdt, AreaIdt});
    Grf->Situation();
    EXPECT_EQ(Situace(LineIdt), QStringList{u("Objekt 1")});
    EXPECT_TRUE(Situace(AreaIdt).isEmpty());
    ASSERT_EQ(Progress->Lines.size(), 1);
    EXPECT_TRUE(Progress->Lines.first().endsWith(u("nepřijato 2"))) << Progress->Lines.first().toStdString();
}

} // namespace layergrfsituationtest
