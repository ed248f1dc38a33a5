// The map window's quick-info hint offscreen: a real map window with the real
// dispatcher running test modes of the identification and selection kinds,
// a pinned clock whose ticks the test fires, and a document-link table that
// serves pictures as PNG bytes.
#include "MapWindowFixture.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/display/QuickInfoHint.h"
#include "kernel/display/omd/MapOMD.h"

#include <QBuffer>
#include <QImage>
#include <QMouseEvent>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace quickinfohinttest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

// A mode of a kind, doing nothing.
class TKindMode : public TOperatingMode
{
public:
    using TOperatingMode::TOperatingMode;
};

// Names its objects "objekt " + number; its application may refuse to show
// documents of level 1.
class TNamedLayer : public TShapeLayer
{
public:
    using TShapeLayer::TShapeLayer;
    using TShapeLayer::ObjectName;
    // An override hides the base class overloads of the same name; the using line above keeps them
    // callable.
    QString ObjectName(const QString&, const TGrfIdt& Idt) override { return u("objekt %1").arg(Idt.Number); }
    // Null until a test sets App, so by default there is no application that could refuse
    // anything.
    IGrfAppInterfacePtr GetApp() override { return App; }
    IGrfAppInterfacePtr App;
};

// Refuses whatever it is asked and keeps each question as "action/level", so a test can check both
// the refusal and what was asked.
class TRefusingApp : public IGrfAppInterface
{
public:
    bool GetActionLevelPermited(TDBAction Action, uint16_t Level) override
    {
        Asked << QStringLiteral("%1/%2").arg(int(Action)).arg(Level);
        return false;
    }
    QStringList Asked;
};

// Each layer kind's database is named after it.
class TProxyAsc : public TAscDouble
{
public:
    // For ltGrf this gives DataGRF, the database name that appears in the expected open calls.
    QString GetDbProxy(TLayerType Layer) override { return u("Data") + LayerTypeCodes[Layer]; }
};

class TOneWindowList : public IMapWindows
{
public:
    // Window number 0 is the one known here; another number, or a list without its window, gives
    // null.
    IMapWindowPtr GetWindow(TWinID WinID) const override { return Window && WinID == 0 ? Window : nullptr; }
    IMapWindowPtr GetActiveWindow() const override { return Window; }
    void RedrawModes() override {}
    IMapWindowPtr Window;
};

// The main window tells whether another tool's hint shows.
class TToolHintForm : public TStatusForm
{
public:
    bool ToolHintShowing() override { return ToolHint; }
    bool ToolHint = false;
};

// Joins the window list and the main form for the map window: the list lets the hint find its
// window by number, the form answers whether another hint is showing.
class THintGui : public TGuiWithForm
{
public:
    std::shared_ptr<IMapWindows> GetMapWindows() override { return List; }
    IMapMainForm* GetMainForm() override { return &HintForm; }
    std::shared_ptr<TOneWindowList> List = std::make_shared<TOneWindowList>();
    TToolHintForm HintForm;
};

// One solid colour in a lossless format, so reading back a single pixel is enough to tell which
// picture is shown.
QByteArray Png(QRgb Color)
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QBuffer writes straight into bytes and must be open before the image is saved to it.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The documents of one table; pictures read block by block.
class TDocTable : public IDocumentLinkFile
{
public:
    // Counting goes through ReadDocs and would leave its own entry, with an empty topic, in Reads.
    // A test that expects one entry there thus also shows that the list was read once and not
    // counted separately.
    int CountDocs(const TGrfIdt& Idt, TDocumentTypesMask, const QString&) override
    {
        return int(ReadDocs(Idt, AllDocumentTypes, QString()).size());
    }
    // Types and Topic are logged but not applied: the whole list of the object comes back, empty
    // for an unknown number. Any order by topic seen in the hint is therefore the hint's own work.
    TDocumentObjectRecs ReadDocs(const TGrfIdt& Idt, TDocumentTypesMask Types, const QString& Topic) override
    {
        Reads << QStringLiteral("%1 %2 %3").arg(Idt.Number).arg(Types).arg(Topic);
        return Docs.value(Idt.Number);
    }
    // The result is true on failure, with the reason in ErrorText, and false when the data were
    // read.
    bool ReadDocData(const TDocumentObjectRec& Doc, const IStreamPtr& Stream, const TDocumentReadProgress& Progress,
                     QString& ErrorText) override
    {
        // Logged before the failure check, so refused reads are listed too.
        DataReads << Doc.Name;
        if (!Fail.isEmpty()) {
            ErrorText = Fail;
            return true;
        }
        // An id without data gives an empty array: the loop is skipped and the read succeeds with
        // nothing written.
        const QByteArray data = Data.value(Doc.Id);
        // Blocks of 16 bytes.
        for (qsizetype at = 0, block = 1; at < data.size(); at += 16, ++block) {
            // The last block may be shorter: 40 bytes go out as 16, 16 and 8.
            Stream->Write(data.constData() + at, std::min<qsizetype>(16, data.size() - at));
            // Runs before Progress is asked, so an abort raised here is noticed with the same
            // block.
            if (OnBlock)
                OnBlock();
            // Progress gets the block number, counted from 1, and answers false to stop the read.
            if (!Progress(int(block))) {
                ErrorText = u("Čtení přerušeno");
                return true;
            }
        }
        return false;
    }

    // Keyed by object number, while Data below is keyed by document id.
    QMap<int, TDocumentObjectRecs> Docs;
    QMap<int64_t, QByteArray> Data;
    QString Fail;
    // What happens while a block is read (the user aborts).
    std::function<void()> OnBlock;
    QStringList Reads;
    QStringList DataReads;
};

// The day of the date is Id % 28 + 1, which stays within 1 to 28 and so is valid in any month: ids
// 11, 13 and 14 give days 12, 14 and 15. Different days help to tell the captions apart.
TDocumentObjectRec Doc(int64_t Id, uint8_t Type, const char* Name, const char* Topic = "")
{
    TDocumentObjectRec d;
    d.Site = u("Fotky");
    d.Id = Id;
    d.DocType = Type;
    d.Name = u(Name);
    d.TopicName = u(Topic);
    d.Date = QDateTime(QDate(2026, 3, int(Id % 28) + 1), QTime(10, 0));
    return d;
}

constexpr QRgb Colors[] = {qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(0, 0, 200)};

// A test rests the pointer over an object by sending events to the map window and ticking its hint
// timer by hand, then reads the lines and the picture of the hint. The clock, the activity check
// and the opening of document tables are static hooks, replaced in SetUp and put back in TearDown.
// Members are public because the parameter cases below arrange the fixture from lambdas outside
// the class.
class QuickHint : public testing::Test
{
public:
    void SetUp() override
    {
        SavedActive = TMapWindow::AppActive;
        // These hooks capture the fixture but are static and outlive it, so TearDown has to
        // replace them.
        TMapWindow::Clock = [this] { return Now; };
        TMapWindow::AppActive = [this] { return Active; };
        // SetOpen hands back the previous opener, which is kept for TearDown.
        SavedOpen = TDocumentLinkFile::SetOpen([this](const QString& Session, const QString& Database,
                                                      const QString& Table, const QString&, bool,
                                                      TIdaError& Error) -> IDocumentLinkFilePtr {
            // Noted before the error checks, so an open that fails is listed as well; the street
            // test relies on that.
            Opened << Session + u(" ") + Database + u(".") + Table;
            // Street tables are reported as unknown unless StreetDocs is set, whatever OpenError
            // says.
            if (Table.startsWith(u("ULICE")) && !StreetDocs) {
                Error = TIdaError(idaTblUnknown);
                return nullptr;
            }
            if (OpenError.Number != idaNone) {
                Error = OpenError;
                return nullptr;
            }
            return Docs;
        });
        SavedShow = TDocumentLinkFile::ShowCfg();
        Map->SetGUI(Gui);
        Map->SetOMD(Omd);
        Map->SetAsc(std::make_shared<TProxyAsc>());
        // One class serves both kinds; the number of the kind in the name keeps the two
        // registrations apart.
        for (TOperatingModeType kind : {omIdent, omGrfSelect})
            Omd->RegisterMode(kind, QStringLiteral("TKindMode%1").arg(int(kind)),
                              [](TOperatingModeType M, TDBAction A) { return TOperatingMode::Create<TKindMode>(M, A); });
        F.Layers->Layers[ltGrf] = Grf;
        F.Layers->Layers[ltStn] = Stn;
        F.Layers->Order = {ltStn, ltGrf};
        // Pixels used by the tests: (60, 60) and (120, 120) lie in object 7, (60, 200) in object
        // 8, (250, 60) in street 3, and (350, 280) in none. Moving a rectangle changes what the
        // tests point at.
        Grf->Shapes << F.Rect(ltGrf, u("NEHODY\\2026"), 7, 40, 40, 140, 140, Red)
                    << F.Rect(ltGrf, u("NEHODY\\2026"), 8, 40, 160, 140, 260, Green);
        Stn->Shapes << F.Rect(ltStn, u("ULICE"), 3, 200, 40, 300, 140, Blue);
        F.Window->RedrawMap();
        Gui->List->Window = F.Window->Intf();
        // Three documents of type 1 and one of type 4, which the hint sums up as three pictures
        // and one PDF.
        Docs->Docs[7] = {Doc(11, 1, "Foto A"), Doc(12, 4, "Protokol"), Doc(13, 1, "Foto B"), Doc(14, 1, "Foto C")};
        // The index expression yields ids 11, 13 and 14 for i = 0, 1 and 2. It skips 12, the PDF,
        // so the colours follow the order of the pictures.
        for (int i = 0; i < 3; ++i)
            Docs->Data[11 + (i == 0 ? 0 : i + 1)] = Png(Colors[i]);
        Start(omIdent);
        // Tells the window that the pointer is inside; the pointerLeft case undoes this with a
        // Leave event.
        Enter();
    }
    void TearDown() override
    {
        // The hint is taken down first, while the clock and the other hooks still belong to this
        // fixture.
        F.Window->HintHide();
        TMapWindow::Clock = [] { return QDateTime::currentMSecsSinceEpoch(); };
        TMapWindow::AppActive = SavedActive;
        TDocumentLinkFile::SetOpen(SavedOpen);
        TDocumentLinkFile::SetShowCfg(SavedShow);
    }
    void Start(TOperatingModeType Kind) { Omd->ModeActivate(Kind, dbaNone); }
    // The change is made on a copy and takes effect when the copy is handed back through
    // SetWindowHint.
    void Settings(const std::function<void(TWindowHintCfg&)>& Change)
    {
        TWindowHintCfg cfg = Omd->GetWindowHint();
        Change(cfg);
        Omd->SetWindowHint(cfg);
    }
    void Enter()
    {
        QEnterEvent e(QPointF(1, 1), QPointF(1, 1), F.Window->mapToGlobal(QPointF(1, 1)));
        // sendEvent delivers synchronously, so the effect of each simulated input can be checked
        // right after the call.
        QApplication::sendEvent(F.Window.get(), &e);
    }
    void Move(double U, double V)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(U, V), F.Window->mapToGlobal(QPointF(U, V)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(F.Window.get(), &e);
    }
    void Press(double U, double V)
    {
        QMouseEvent e(QEvent::MouseButtonPress, QPointF(U, V), F.Window->mapToGlobal(QPointF(U, V)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(F.Window.get(), &e);
    }
    void Wheel(double U, double V, int Delta)
    {
        // The turn is passed as the vertical angle, where 120 is one notch of a usual wheel; the
        // pixel distance stays empty.
        QWheelEvent e(QPointF(U, V), F.Window->mapToGlobal(QPointF(U, V)), QPoint(), QPoint(0, Delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(F.Window.get(), &e);
    }
    // Time passes in ticks of the hint timer.
    void Wait(int Ms)
    {
        // The clock moves before each tick, so the handler sees the new time. Steps are whole 100
        // ms: Wait(500) makes five ticks, and Wait(250) would make three and pass 300 ms.
        for (int t = 0; t < Ms; t += 100) {
            Now += 100;
            F.Window->HintTimerTimer();
        }
    }
    // Rest over the pixel until the hint shows.
    void RestOver(double U, double V)
    {
        Move(U, V);
        Wait(500);
    }
    QStringList Lines() const
    {
        QStringList r;
        // Error lines are marked with "red: ", so one list comparison checks both text and colour.
        for (const TWindowHintLine& l : F.Window->GetWindowHint().Text)
            r << (l.Color == HintRed ? u("red: ") : QString()) + l.Text;
        return r;
    }
    QRgb ShownColor() const
    {
        // The cast gives null when there is no picture or it is of another class.
        const auto* p = dynamic_cast<const IGdiPicture*>(F.Window->GetWindowHint().Picture.get());
        const QImage* image = p ? p->Image() : nullptr;
        // The alpha byte is masked off, so 0xFFFFFFFF for "no picture" can never equal a real
        // colour.
        return image ? image->pixel(2, 2) & 0xFFFFFF : 0xFFFFFFFF;
    }
    // Goes through Doc and the program's own date conversion, so the expected captions do not
    // depend on a fixed date format.
    QString Date(int64_t Id) const { return DateToStr(QDateTimeToDateTime(Doc(Id, 1, "").Date)); }

    // Stays first among the members: the layers below take the address of its log, and so it is
    // built before them and destroyed after them.
    TMapWindowFixture F;
    std::shared_ptr<THintGui> Gui = std::make_shared<THintGui>();
    std::shared_ptr<TMapOMD> Omd = std::make_shared<TMapOMD>();
    std::shared_ptr<TNamedLayer> Grf = std::make_shared<TNamedLayer>(ltGrf, &F.Log);
    std::shared_ptr<TNamedLayer> Stn = std::make_shared<TNamedLayer>(ltStn, &F.Log);
    std::shared_ptr<TDocTable> Docs = std::make_shared<TDocTable>();
    // Milliseconds, as the clock hook returns them.
    qint64 Now = 1000000;
    bool Active = true;
    bool StreetDocs = false;
    TIdaError OpenError;
    QStringList Opened;

private:
    std::function<bool()> SavedActive;
    TDocumentLinkFile::TOpenProc SavedOpen;
    TDocumentShowCfg SavedShow;
};

} // namespace

TEST_F(QuickHint, ShowsHalfASecondAfterThePointerRestsAndStaysOverTheSameObject)
{
    Move(60, 60);
    Wait(400);
    EXPECT_EQ(F.Window->HintWindow(), nullptr);
    // 400 + 100 ms reach the half second, and the hint appears with this very tick.
    Wait(100);
    ASSERT_NE(F.Window->HintWindow(), nullptr);
    EXPECT_EQ(Lines().value(0), u("Aplikační objekt NEHODY: 2026 objekt 7"));
    // The hint window takes what it shows from the window by its number.
    EXPECT_EQ(F.Window->HintWindow()->HintText(), u("%WINDOWHINT:0"));
    EXPECT_EQ(F.Window->HintWindow()->Lines(), F.Window->GetWindowHint().Text);
    EXPECT_TRUE(F.Window->HintWindow()->isVisible());

    Move(120, 120);
    Wait(300);
    EXPECT_NE(F.Window->HintWindow(), nullptr) << "moving over the same object keeps the hint";
    // The hint goes away with the move itself, without a tick, and the new object needs its own
    // full half second.
    Move(60, 200);
    EXPECT_EQ(F.Window->HintWindow(), nullptr) << "another object hides it";
    Wait(500);
    ASSERT_NE(F.Window->HintWindow(), nullptr);
    EXPECT_EQ(Lines().value(0), u("Aplikační objekt NEHODY: 2026 objekt 8"));
    Press(60, 200);
    EXPECT_EQ(F.Window->HintWindow(), nullptr) << "a press hides it";
}

struct TNoHintCase
{
    const char* Name;
    std::function<void(QuickHint&)> Arrange;
};

// googletest finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const TNoHintCase& C, std::ostream* Os) { *Os << C.Name; }

class QuickHintNone : public QuickHint, public testing::WithParamInterface<TNoHintCase>
{
};

TEST_P(QuickHintNone, ShowsNoHint)
{
    GetParam().Arrange(*this);
    // Twice the time a hint needs, so a hint that is merely late would be caught as well.
    Wait(1000);
    EXPECT_EQ(F.Window->HintWindow(), nullptr);
}

// The order inside a case matters. For pointerLeft and processRuns the pointer rests first and the
// obstacle comes afterwards, so a wait already begun has to end without a hint. For the other
// obstacles the state is set before the move. The last lambda names each test after its case.
INSTANTIATE_TEST_SUITE_P(
    QuickHint, QuickHintNone,
    testing::Values(
        TNoHintCase{"identOff",
                    [](QuickHint& T) {
                        T.Settings([](TWindowHintCfg& C) { C.UseInIdent = false; });
                        T.Move(60, 60);
                    }},
        TNoHintCase{"otherMode",
                    [](QuickHint& T) {
                        T.Omd->ModeDeactivate(omIdent);
                        T.Move(60, 60);
                    }},
        TNoHintCase{"nothingUnderThePointer", [](QuickHint& T) { T.Move(350, 280); }},
        TNoHintCase{"streetInSelection",
                    [](QuickHint& T) {
                        // The street is drawn and lies under the pointer, but the selection mode
                        // gives hints for graphic objects and not for streets.
                        T.Start(omGrfSelect);
                        T.Move(250, 60);
                    }},
        TNoHintCase{"selectOff",
                    [](QuickHint& T) {
                        T.Settings([](TWindowHintCfg& C) { C.UseInSelect = false; });
                        T.Start(omGrfSelect);
                        T.Move(60, 60);
                    }},
        TNoHintCase{"notTheActiveApplication",
                    [](QuickHint& T) {
                        T.Active = false;
                        T.Move(60, 60);
                    }},
        TNoHintCase{"pointerLeft",
                    [](QuickHint& T) {
                        T.Move(60, 60);
                        QEvent e(QEvent::Leave);
                        QApplication::sendEvent(T.F.Window.get(), &e);
                    }},
        TNoHintCase{"anotherToolHint",
                    [](QuickHint& T) {
                        T.Gui->HintForm.ToolHint = true;
                        T.Move(60, 60);
                    }},
        TNoHintCase{"processRuns",
                    [](QuickHint& T) {
                        T.Move(60, 60);
                        T.F.Process->Start(u("Kreslení"));
                    }}),
    [](const testing::TestParamInfo<TNoHintCase>& I) { return std::string(I.param.Name); });

TEST_F(QuickHint, SelectionModeHintsGraphicObjectsAndIdentificationStreets)
{
    Start(omGrfSelect);
    RestOver(60, 60);
    ASSERT_NE(F.Window->HintWindow(), nullptr);
    EXPECT_EQ(Lines().value(0), u("Aplikační objekt NEHODY: 2026 objekt 7"));
    // SetUp started the identification mode and the selection mode was put on top of it, so ending
    // the latter brings the former back.
    Omd->ModeDeactivate(omGrfSelect);
    // The identification mode runs below: a street gets its hint, without a
    // table name and, without its documents table, with no error line.
    RestOver(250, 60);
    ASSERT_NE(F.Window->HintWindow(), nullptr);
    EXPECT_EQ(Lines(), QStringList{u("Uliční objekt 3")});
    // The table was asked for and reported as unknown, which the hint treats as having no
    // documents rather than as an error.
    EXPECT_EQ(Opened.last(), u("applic DataSTN.ULICE_Doc"));
}

TEST_F(QuickHint, CountsTheDocumentsAndPagesThePicturesAsASlideShow)
{
    // The interval is in seconds: the waits below add up to 1900 ms without a change and to 2000
    // ms with one.
    Settings([](TWindowHintCfg& C) { C.SlideShowInterval = 2; });
    RestOver(60, 60);
    ASSERT_NE(F.Window->HintWindow(), nullptr);
    EXPECT_EQ(Opened, QStringList{u("applic DataGRF.NEHODY\\2026_Doc")});
    // Object number, type mask and topic, in the order ReadDocs logs them.
    EXPECT_EQ(Docs->Reads, QStringList{u("7 4095 *")});
    EXPECT_EQ(Lines(), QStringList({u("Aplikační objekt NEHODY: 2026 objekt 7"), u("Dokumentů: Obr.: 3, PDF: 1"),
                                    u("Foto A - ") + Date(11) + u(" (1/3)")}));
    EXPECT_EQ(ShownColor(), Colors[0] & 0xFFFFFF);
    EXPECT_EQ(F.Window->HintWindow()->SourcePicture(), F.Window->GetWindowHint().Picture);
    // The read ran as a process of its own, which ended.
    EXPECT_TRUE(F.Log.contains(u("start Stahuji obrázek Foto A")));
    EXPECT_TRUE(F.Log.contains(u("step Synchronizace")));
    EXPECT_FALSE(F.Process->GetRunning());

    Wait(1900);
    EXPECT_EQ(Lines().last(), u("Foto A - ") + Date(11) + u(" (1/3)"));
    Wait(100);
    EXPECT_EQ(Lines().last(), u("Foto B - ") + Date(13) + u(" (2/3)"));
    EXPECT_EQ(ShownColor(), Colors[1] & 0xFFFFFF);
    Wait(2000);
    EXPECT_EQ(Lines().last(), u("Foto C - ") + Date(14) + u(" (3/3)"));
    EXPECT_EQ(ShownColor(), Colors[2] & 0xFFFFFF);
    // After the third picture the show starts again from the first.
    Wait(2000);
    EXPECT_EQ(Lines().last(), u("Foto A - ") + Date(11) + u(" (1/3)"));
    // Returning to the first picture reads its data again, hence four reads for three pictures.
    EXPECT_EQ(Docs->DataReads, QStringList({u("Foto A"), u("Foto B"), u("Foto C"), u("Foto A")}));
}

TEST_F(QuickHint, AWheelStepPagesInsteadOfZoomingAndStopsTheSlideShow)
{
    RestOver(60, 60);
    ASSERT_NE(F.Window->HintWindow(), nullptr);
    const double scale = F.Window->GetProjection()->Scale();
    // A negative turn goes forward, from 1/3 to 2/3.
    Wheel(60, 60, -120);
    EXPECT_EQ(Lines().last(), u("Foto B - ") + Date(13) + u(" (2/3)"));
    EXPECT_EQ(F.Window->WheelCount(), 0);
    EXPECT_FALSE(F.Window->WheelTimer().Enabled());
    EXPECT_FALSE(F.Window->GetWindowHint().SlideShow);
    Wheel(60, 60, 120);
    // Two turns back from 2/3 pass 1/3 and wrap round to 3/3.
    Wheel(60, 60, 120);
    EXPECT_EQ(Lines().last(), u("Foto C - ") + Date(14) + u(" (3/3)"));
    Wait(10000);
    EXPECT_EQ(Lines().last(), u("Foto C - ") + Date(14) + u(" (3/3)")) << "the slide show stopped";
    // Compared for exact equality, which holds because the projection must not be touched at all.
    EXPECT_EQ(F.Window->GetProjection()->Scale(), scale);
}

TEST_F(QuickHint, PreferredTopicComesFirst)
{
    Docs->Docs[7] = {Doc(11, 1, "Foto A", "Nehoda"), Doc(13, 1, "Foto B", "Situace"), Doc(14, 1, "Foto C", "Nehoda")};
    // The first entry goes to the table as the topic to read. The second one picks the document to
    // show first and matches "Situace" despite the different case, so Foto B moves ahead of Foto A
    // and becomes 1/3.
    TDocumentLinkFile::SetShowCfg({u("N*"), u("situace")});
    RestOver(60, 60);
    EXPECT_EQ(Docs->Reads, QStringList{u("7 4095 N*")});
    EXPECT_EQ(Lines().last(), u("Foto B - ") + Date(13) + u(" (1/3)"));
    EXPECT_EQ(ShownColor(), Colors[1] & 0xFFFFFF);
}

// Lines holds the whole expected hint, with "red: " before error lines and %DATE% where the date
// of document 11 belongs.
struct TFailureCase
{
    const char* Name;
    std::function<void(QuickHint&)> Arrange;
    QStringList Lines;
};

void PrintTo(const TFailureCase& C, std::ostream* Os) { *Os << C.Name; }

class QuickHintFailure : public QuickHint, public testing::WithParamInterface<TFailureCase>
{
};

TEST_P(QuickHintFailure, ShowsItsLines)
{
    GetParam().Arrange(*this);
    RestOver(60, 60);
    ASSERT_NE(F.Window->HintWindow(), nullptr);
    // The parameter is constant and was built before a fixture existed to call Date on, so the
    // placeholder is filled in on a copy here.
    QStringList expected = GetParam().Lines;
    for (QString& line : expected)
        line.replace(u("%DATE%"), Date(11));
    EXPECT_EQ(Lines(), expected);
    // A failed or aborted picture read must end its process too, or the program would stay busy.
    EXPECT_FALSE(F.Process->GetRunning());
}

// An unknown table, a refusal and switched-off pictures all leave just the object line. A table
// that cannot be opened adds a red line. When the picture fails, the document count and caption
// stay and the reason follows them in red.
INSTANTIATE_TEST_SUITE_P(
    QuickHint, QuickHintFailure,
    testing::Values(
        TFailureCase{"noDocumentsTable", [](QuickHint& T) { T.OpenError = TIdaError(idaTblUnknown); },
                     {u("Aplikační objekt NEHODY: 2026 objekt 7")}},
        TFailureCase{"tableUnreadable", [](QuickHint& T) { T.OpenError = TIdaError(idaTblOpened); },
                     {u("Aplikační objekt NEHODY: 2026 objekt 7"),
                      u("red: Chyba při otevření souboru NEHODY\\2026_DocX")}},
        TFailureCase{"pictureUnreadable", [](QuickHint& T) { T.Docs->Fail = u("Úložiště Fotky je nedostupné"); },
                     {u("Aplikační objekt NEHODY: 2026 objekt 7"), u("Dokumentů: Obr.: 3, PDF: 1"),
                      u("Foto A - %DATE% (1/3)"), u("red: Úložiště Fotky je nedostupné")}},
        TFailureCase{"readAborted",
                     [](QuickHint& T) {
                         // The abort is raised while the first block is read, so Progress answers
                         // false at once and the text comes from the table double.
                         T.Docs->OnBlock = [&T] { T.F.Process->SetAbort(true); };
                     },
                     {u("Aplikační objekt NEHODY: 2026 objekt 7"), u("Dokumentů: Obr.: 3, PDF: 1"),
                      u("Foto A - %DATE% (1/3)"), u("red: Čtení přerušeno")}},
        TFailureCase{"documentsRefused",
                     [](QuickHint& T) { T.Grf->App = std::make_shared<TRefusingApp>(); },
                     {u("Aplikační objekt NEHODY: 2026 objekt 7")}},
        TFailureCase{"picturesOff",
                     [](QuickHint& T) { T.Settings([](TWindowHintCfg& C) { C.ShowPicture = false; }); },
                     {u("Aplikační objekt NEHODY: 2026 objekt 7")}}),
    [](const testing::TestParamInfo<TFailureCase>& I) { return std::string(I.param.Name); });

struct TPlaceCase
{
    const char* Name;
    TLayerType Layer;
    const char* Table;
    // When false, the finder below still fills in both names but answers that the file is unknown.
    bool SharedKnown; // the shared-files layer knows the file
    const char* FirstLine;
    QStringList Opened;
};

void PrintTo(const TPlaceCase& C, std::ostream* Os) { *Os << C.Name; }

class QuickHintPlace : public QuickHint, public testing::WithParamInterface<TPlaceCase>
{
};

TEST_P(QuickHintPlace, LooksForTheDocumentsWhereTheLayerKeepsThem)
{
    const TPlaceCase& c = GetParam();
    QStringList asked;
    // The finder refers to locals of this test and records each question, so it has to be replaced
    // before the test returns.
    const TSharedDocFinder saved = SetSharedDocFinder(
        [&](const QString& Database, const QString& Table, QString& FileDatabase, QString& FileTable) {
            // The layer's table name arrives already split: Sit\\NEHODY is asked as database Sit
            // and table NEHODY.
            asked << Database + u("|") + Table;
            FileDatabase = u("SdileneData");
            FileTable = u("SDILENE_NEHODY");
            return c.SharedKnown;
        });
    auto layer = std::make_shared<TNamedLayer>(c.Layer, &F.Log);
    // Placed in the free area of the map, with (250, 210) at its centre, so none of the fixture's
    // objects lies under the pointer.
    layer->Shapes << F.Rect(c.Layer, u(c.Table), 5, 200, 160, 300, 260, Blue);
    F.Layers->Layers[c.Layer] = layer;
    F.Layers->Order.push_back(c.Layer);
    F.Window->RedrawMap();
    RestOver(250, 210);
    // Put back before the first ASSERT, which returns from the test when it fails and would leave
    // the finder with dangling references.
    SetSharedDocFinder(saved);
    ASSERT_NE(F.Window->HintWindow(), nullptr);
    EXPECT_EQ(Lines().value(0), u(c.FirstLine));
    EXPECT_EQ(Opened, c.Opened);
    if (c.Layer == ltSgf) {
        EXPECT_EQ(asked, QStringList{u("Sit|NEHODY")});
    }
}

// Reference and road layers use the database named after their kind and the full table name plus
// _Doc. The shared application layer takes the first part of its name as the database and the last
// as the table, dropping the middle one. A known shared file uses the names given by the finder.
// An unknown shared file and the background layer open nothing, yet still show their object line.
INSTANTIATE_TEST_SUITE_P(
    QuickHint, QuickHintPlace,
    testing::Values(
        TPlaceCase{"reference", ltRef, "Podklady\\MOSTY", false, "Referenční objekt Podklady: MOSTY objekt 5",
                   {u("applic DataREF.Podklady\\MOSTY_Doc")}},
        TPlaceCase{"sharedApplication", ltSap, "Spolecna\\Sit\\NEHODY", false,
                   "Sdílený objekt Spolecna: Sit: NEHODY objekt 5", {u("applic Spolecna.NEHODY_Doc")}},
        TPlaceCase{"sharedFileKnown", ltSgf, "Sit\\NEHODY", true, "Sdílený objekt Sit: NEHODY objekt 5",
                   {u("applic SdileneData.SDILENE_NEHODY_Doc")}},
        TPlaceCase{"sharedFileUnknown", ltSgf, "Sit\\NEHODY", false, "Sdílený objekt Sit: NEHODY objekt 5", {}},
        TPlaceCase{"roads", ltRdn, "SILNICE", false, "Silniční objekt 5", {u("applic DataRDN.SILNICE_Doc")}},
        TPlaceCase{"background", ltDig, "MAPA\\ZM10", false, "Mapový podklad MAPA: ZM10 objekt 5", {}}),
    [](const testing::TestParamInfo<TPlaceCase>& I) { return std::string(I.param.Name); });

TEST_F(QuickHint, TheRefusalIsAskedForTheObjectsLevel)
{
    // Kept in a variable of its own, since the questions are read from it after the hint has
    // shown.
    auto app = std::make_shared<TRefusingApp>();
    Grf->App = app;
    RestOver(60, 60);
    // One question, about showing documents at level 1. The refusal comes before any table is
    // opened, so both the list of opens and the hint's documents stay empty.
    EXPECT_EQ(app->Asked, QStringList{QStringLiteral("%1/1").arg(int(dbaDocumentsShow))});
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_TRUE(F.Window->GetWindowHint().Docs.isEmpty());
}

} // namespace quickinfohinttest
