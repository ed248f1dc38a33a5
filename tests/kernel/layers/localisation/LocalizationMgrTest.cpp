// The location search over a map-window list of windows that record the
// views set on their projections, their redraws, view memory, drawn objects
// and flashing; layers that answer the text search with given objects, an
// abort or an error; the real process control, paint settings, object list,
// configuration store, universal page and input dialog.
#include "kernel/layers/localisation/LocalizationMgr.h"

#include "kernel/base/CoordText.h"
#include "kernel/base/Format.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/display/MapCanvasGdi.h"
#include "kernel/display/MapWindowFixture.h"
#include "kernel/display/PaintMgr.h"
#include "kernel/display/ProcessControl.h"
#include "kernel/forms/CfgPageHost.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFileCfg.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/objects/MapObjects.h"
#include "kernel/objects/ObjLine.h"
#include "support/AscDouble.h"
#include "support/CfgRegRecorder.h"
#include "support/ShownMessages.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <cmath>
#include <map>
#include <ostream>

namespace localizationmgrtest {

namespace {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

const QString Section = QStringLiteral("Modes\\Localization");
// The centre is (-760000 - 720000) / 2 = -740000 and (-1060000 - 1030000) / 2 = -1045000, the
// values the coordinate dialog is expected to open with when nothing has been stored.
const TMapRectF Working{{-760000, -1060000}, {-720000, -1030000}, 0};

// Fixed notation with three decimals, so that views can be compared as text; a value such as
// 92.1462 appears as 92.146.
QString Num(double Value) { return QString::number(Value, 'f', 3); }

// A graphic object whose contour is given and which tells how it is drawn.
class TFoundObject : public TObjLine
{
public:
    using TObjLine::Contour;
    using TObjLine::Draw;
    // Ignores the projection, so a test can compare the contour with Lines whichever window asked
    // for it.
    TLines Contour(IMapProjection&) override { return Lines; }
    // Paints nothing and notes the mode. The size of Draws is thus the number of times the object
    // was drawn.
    void Draw(IMapCanvas&, TDrawMode Mode) override { Draws << Mode; }
    TMapRectF Rect(float Angle) override { return LinesRect(Lines, Angle); }
    TLines Lines;
    QList<int> Draws;
};
using TFoundObjectPtr = std::shared_ptr<TFoundObject>;

TFoundObjectPtr Found(TLayerType Layer, int Number, const TLines& Lines)
{
    auto obj = NewMapObject<TFoundObject>();
    obj->SetLayerType(Layer);
    obj->SetNumber(Number);
    obj->Lines = Lines;
    return obj;
}

TFoundObjectPtr FoundPoint(TLayerType Layer, int Number, const TMapCoordF& P = Home)
{
    // One line with a single point has no extent. The view cases expect such an object to be
    // centred at a scale, whereas an object with length is fitted.
    return Found(Layer, Number, {{P}});
}

// A view set on a window's projection, as one line.
class TRecordingProjection : public TMapProjection
{
public:
    explicit TRecordingProjection(QStringList* Log) : TMapProjection(400, 300), FLog(Log) {}
    using TMapProjection::SetProjection;
    void SetProjection(double Dpi, const TMapCoordF& Centre, double Scale, float Rotation) override
    {
        // Silent while a rectangle is being fitted. Should the base class reach this overload on
        // its way, the fit still leaves a single entry in the log.
        if (!FFitting)
            *FLog << QStringLiteral("centre %1 %2 scale %3 rotation %4")
                         .arg(Num(Centre.Y), Num(Centre.X), Num(Scale), Num(Rotation));
        TMapProjection::SetProjection(Dpi, Centre, Scale, Rotation);
    }
    void SetProjection(double Dpi, const TMapRectF& Rect, const TMapScaleRange& Range) override
    {
        // The size in the frame of the view that the rectangle's angle turns to.
        TMapRectF r = Rect;
        r.Angle = -Rect.Angle;
        // Turning the rectangle back to angle 0 about its centre makes its sides readable as plain
        // differences. A length of 105 along Y at an angle of 0.5 gives 105 * cos 0.5 = 92.146 by
        // 105 * sin 0.5 = 50.340.
        r = RotateRect(r, RectCentre(r), 0);
        *FLog << QStringLiteral("fit %1 x %2 angle %3 range %4-%5")
                     .arg(Num(std::fabs(r.P2.Y - r.P1.Y)), Num(std::fabs(r.P2.X - r.P1.X)), Num(Rect.Angle),
                          Num(Range.Min), Num(Range.Max));
        // Raised only around the base call, after the fit itself has been logged; left raised, it
        // would hide later centred views.
        FFitting = true;
        TMapProjection::SetProjection(Dpi, Rect, Range);
        FFitting = false;
    }

private:
    QStringList* FLog;
    bool FFitting = false;
};

// Stands in for a map window and writes each request it is tested for into the shared log, so that
// one list shows the order of views, redraws, view memory, drawing and flashing.
class TRecordingWindow : public IMapWindow
{
public:
    TRecordingWindow(TWinID WinID, QStringList* Log, double Scale = 1000, float Rotation = 0)
        : FWinID(WinID), FLog(Log), Projection(std::make_shared<TRecordingProjection>(Log))
    {
        // The qualified call goes past the recording override, so the starting view does not
        // appear in the log and a test begins with an empty one. The 96 dpi is a starting value
        // that localising is expected to replace with the monitor resolution of the paint
        // settings.
        Projection->TMapProjection::SetProjection(96, Home, Scale, Rotation);
    }
    TWinID GetWinID() const override { return FWinID; }
    IMapProjectionPtr GetProjection() const override { return Projection; }
    void RedrawMap() override { *FLog << QStringLiteral("redraw window %1").arg(FWinID); }
    void RedrawModes() override {}
    void Memory(const QString& Caption, int IconIndex, TWindowZoom Zoom) override
    {
        *FLog << QStringLiteral("memory %1 icon %2 zoom %3").arg(Caption).arg(IconIndex).arg(Zoom);
    }
    void DrawObject(const TObjectDraw& Draw, TObjectCanvas Canvas, TLayerRenderQuality Quality,
                    bool Refresh) override
    {
        *FLog << QStringLiteral("draw canvas %1 quality %2 refresh %3").arg(Canvas).arg(Quality).arg(Refresh);
        // The drawing function runs at once on a small throwaway picture. Its content is not
        // looked at; the call is needed so that the object's own Draw runs and notes its mode.
        QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
        const auto canvas = TMapCanvasGdi::CreateFromImage(&picture);
        Draw(*canvas);
    }
    void StartFlashing(const TFlashContour& Contour, int Count, int Interval) override
    {
        *FLog << QStringLiteral("flash %1 times every %2 ms").arg(Count).arg(Interval);
        // Kept without being called, so a test can call it later with a projection of its choice.
        Flash = Contour;
    }

    TWinID FWinID;
    QStringList* FLog;
    std::shared_ptr<TRecordingProjection> Projection;
    TFlashContour Flash;
};

class TWindowList : public IMapWindows
{
public:
    explicit TWindowList(QStringList* Log) : FLog(Log) {}
    // Knows the active window alone; another number, or no active window, gives null.
    IMapWindowPtr GetWindow(TWinID WinID) const override
    {
        return Active && Active->GetWinID() == WinID ? Active : nullptr;
    }
    IMapWindowPtr GetActiveWindow() const override { return Active; }
    void RedrawModes() override {}
    // The new window has number 1, while the fixture's own has 0, so the log tells which of them
    // was redrawn. It also becomes the active one, where later calls find it.
    IMapWindowPtr CreateNew(bool SetProjection) override
    {
        *FLog << QStringLiteral("new window, projection set %1").arg(SetProjection);
        Active = std::make_shared<TRecordingWindow>(1, FLog);
        return Active;
    }
    std::shared_ptr<TRecordingWindow> Active;

private:
    QStringList* FLog;
};

class TWindowsGui : public TGuiDouble
{
public:
    std::shared_ptr<IMapWindows> GetMapWindows() override { return List; }
    // Null until the fixture links its window list.
    std::shared_ptr<TWindowList> List;
};

// The graphic-file layer's files as the search asks them: which file a
// table is and whether a level of it is drawn in a window.
class TFilesCfg : public ILayerConfig, public ILayerGrfFiles
{
public:
    void GetDrawCfg(const QString&, const TIdaFullName&, TGrfDrawCfg&) override {}
    // Differs from the common quality expected for an object whose layer is not present, so a test
    // can tell that the quality was taken from the object's layer.
    TLayerRenderQuality GetRenderQuality() override { return lrqBest; }
    int GetFileCount() const override { return int(Files.size()); }
    bool GetFileUse(int) const override { return true; }
    QString GetFileTableName(int Index) const override { return Files.value(Index); }
    QString GetFilePassword(int) const override { return QString(); }
    // Files and FileCfgs are parallel lists: a table and its configuration must be added at the
    // same index. An index out of range gives null.
    IGrfFileCfgPtr GetFileCfg(int Index) const override { return FileCfgs.value(Index); }
    int32_t GetActiveFileIndex() const override { return -1; }
    // Gives -1 for a table that is not listed, which is how an object from a foreign table is told
    // apart.
    int GetFileIndex(const QString& TableName) const override { return int(Files.indexOf(TableName)); }
    IGrfFilePtr GetFileReadCache(int) const override { return nullptr; }
    QString FilePassword(const QString&) const override { return QString(); }
    void FileAdd(bool, const QString&, const QString&) override {}
    void UpdateActiveFile() override {}
    void Deactivate() override {}
    QStringList Files;
    QList<IGrfFileCfgPtr> FileCfgs;
};

// A file configuration whose levels are drawn except one, telling what it
// is asked.
class TLevelsCfg : public TGrfFileCfg
{
public:
    TLevelsCfg(uint16_t Off, QStringList* Log)
        : TGrfFileCfg(ltGrf, QStringLiteral("Data"), QStringLiteral("Zakresy"), QString(), QString(), QString(),
                      QString()),
          FOff(Off), FLog(Log)
    {
    }
    bool GetLevelCfg(int32_t Level, TWinID WinID, TGrfLevelCfgType CfgType) const override
    {
        *FLog << QStringLiteral("level %1 window %2 kind %3").arg(Level).arg(WinID).arg(CfgType);
        // Every level but FOff counts as drawn, for any window and kind. With 9 switched off,
        // level 3 gives true and level 9 false.
        return Level != FOff;
    }

private:
    int32_t FOff;
    QStringList* FLog;
};

// What a layer does when asked for a text.
struct TFindPlay
{
    QList<int> Numbers;
    TReadResult Result = lrOK;
    QString Raise;
};

// A layer of the map-window tests that also searches texts.
class TFindLayer : public TShapeLayer
{
public:
    TFindLayer(TLayerType Type, const TFindPlay& Play, QStringList* Log)
        : TShapeLayer(Type, Log), FType(Type), FPlay(Play), FLog(Log)
    {
    }
    TIdaFullName WorkTable() override { return TIdaFullName::Make(u("Data"), u("Zakresy"), u("")); }
    // Null unless a test sets Files, so a layer has no configuration by default.
    ILayerConfigPtr Cfg() override { return Files; }
    TReadResult FindText(const QString& Text, IMapObjects& Objects) override
    {
        *FLog << QStringLiteral("find %1 \"%2\"").arg(LayerTypeSigns[FType], Text);
        for (int n : FPlay.Numbers)
            Objects.Add(FoundPoint(FType, n));
        // Thrown after the objects were added, so a failing search leaves its finds in the list.
        // The text goes in as an argument of "%s", since a percent sign in the format itself would
        // be read as a placeholder.
        if (!FPlay.Raise.isEmpty())
            throw EMsg(QStringLiteral("%s"), {FPlay.Raise});
        return FPlay.Result;
    }
    std::shared_ptr<TFilesCfg> Files;

private:
    TLayerType FType;
    TFindPlay FPlay;
    QStringList* FLog;
};

// The process control telling its steps, and asked to abort at a given step.
class TCountingProcess : public TToldProcess
{
public:
    explicit TCountingProcess(QStringList* Log) : TToldProcess(Log), FLog(Log) {}
    void Increment(int32_t Step) override
    {
        *FLog << QStringLiteral("increment %1").arg(Step);
        // The counter is raised before the comparison, so AbortAt 2 aborts on the second step and
        // the default 0 is not met by counting up from zero. The abort is set before the base
        // class handles the step.
        if (++Increments == AbortAt)
            SetAbort(true);
        TToldProcess::Increment(Step);
    }
    int Increments = 0;
    int AbortAt = 0;

private:
    QStringList* FLog;
};

// Answers the input dialogs in turn with the texts of their rows; an empty
// list of texts cancels. Each dialog's title and row captions are kept.
class TDialogAnswers
{
public:
    explicit TDialogAnswers(QList<QStringList> Answers) : FAnswers(std::move(Answers))
    {
        // The hook is a static member that holds this object's address. Only one TDialogAnswers
        // can therefore be in effect at a time, it must outlive the dialogs it answers, and
        // copying is forbidden below.
        TInputEditDlg::OnShownForTest = [this](TInputEditDlg& d) {
            QStringList shown{d.windowTitle()};
            for (int i = 0; i < d.RowCount(); ++i) {
                // Asked before the plain line edit, so a numeric row is noted by its value with
                // three decimals and not by its displayed text. Rows of other kinds are left out.
                if (auto* number = dynamic_cast<TcrNumericEdit*>(d.RowControl(i)))
                    shown << QString::number(number->Value().toDouble(), 'f', 3);
                else if (auto* edit = qobject_cast<QLineEdit*>(d.RowControl(i)))
                    shown << edit->text();
            }
            // Noted before any answer is filled in, so the entry shows what the dialog opened
            // with, for example "title | first row | second row".
            Shown << shown.join(QStringLiteral(" | "));
            // When the answers run out, a further dialog is cancelled too. An unexpected extra
            // question then shows up in the count of Shown instead of leaving the test waiting.
            const QStringList answer = FAnswers.isEmpty() ? QStringList() : FAnswers.takeFirst();
            if (answer.isEmpty()) {
                QTest::mouseClick(d.CancelBtn(), Qt::LeftButton);
                return;
            }
            // Stops at the shorter of the two lists; rows without an answer keep the contents they
            // opened with.
            for (int i = 0; i < answer.size() && i < d.RowCount(); ++i)
                if (auto* edit = qobject_cast<QLineEdit*>(d.RowControl(i)))
                    edit->setText(answer[i]);
            QTest::mouseClick(d.OkBtn(), Qt::LeftButton);
        };
    }
    // Clears the hook, which would otherwise call into a destroyed object when a later test opens
    // a dialog.
    ~TDialogAnswers() { TInputEditDlg::OnShownForTest = nullptr; }
    TDialogAnswers(const TDialogAnswers&) = delete;
    TDialogAnswers& operator=(const TDialogAnswers&) = delete;
    QStringList Shown;

private:
    QList<QStringList> FAnswers;
};

// Joins the doubles and real services to Map around one manager. Log is declared before Windows
// and Process because both are built with its address, and Mgr last, so it is destroyed first. Mgr
// is also constructed before the constructor body gives Map its services.
struct TLocalizationFixture
{
    TOverlayRegistry Registry;
    QStringList Log;
    std::shared_ptr<TWindowsGui> Gui = std::make_shared<TWindowsGui>();
    std::shared_ptr<TWindowList> Windows = std::make_shared<TWindowList>(&Log);
    std::shared_ptr<TShapeLayerMgr> Layers = std::make_shared<TShapeLayerMgr>();
    std::shared_ptr<TCountingProcess> Process = std::make_shared<TCountingProcess>(&Log);
    std::shared_ptr<TPaintMgr> Paint = TPaintMgr::Create(nullptr);
    std::shared_ptr<TCfgMgrDouble> User = std::make_shared<TCfgMgrDouble>();
    std::shared_ptr<TAscDouble> Asc = std::make_shared<TAscDouble>();
    TLocalizationMgr Mgr;

    explicit TLocalizationFixture(double Scale = 1000, float Rotation = 0, bool Active = true)
    {
        Gui->List = Windows;
        Map->SetGUI(Gui);
        Map->SetLayers(Layers);
        Map->SetProcessControl(Process);
        Map->SetPaint(Paint);
        Map->SetCfg(User);
        Map->SetAsc(Asc);
        Asc->Working = Working;
        // Loading from an empty store puts the defaults in place: nothing remembered, a scale
        // range of 200 to 0 and 20 texts per layer. Hence the "range 200.000-0.000" in tests that
        // set no range of their own.
        Mgr.LoadConfiguration(TMapCfgStorage::Create(), Section);
        if (Active)
            Windows->Active = std::make_shared<TRecordingWindow>(0, &Log, Scale, Rotation);
    }
    // Each call puts its layer on top of the earlier ones, and the search is expected to start
    // from the layer added last. Use a type once per fixture: a second call would replace the
    // layer, leave its type in the order twice and may end the life of the object returned before.
    TFindLayer& Layer(TLayerType Type, const QList<int>& Numbers = {}, TReadResult Result = lrOK,
                      const QString& Raise = QString())
    {
        const auto l = std::make_shared<TFindLayer>(Type, TFindPlay{Numbers, Result, Raise}, &Log);
        Layers->Layers[Type] = l;
        Layers->Order.push_back(Type);
        return *l;
    }
    // Numbers of the objects the manager keeps, in its own order. The cast is there to call GetObj
    // from a const method.
    QList<int> Remembered() const
    {
        QList<int> r;
        const auto objects = const_cast<TLocalizationMgr&>(Mgr).GetObj();
        for (int i = 0; i < objects->GetCount(); ++i)
            r << objects->GetObject(i)->GetNumber();
        return r;
    }
    // Picks the entries that begin with "centre " or "fit ", which only the recording projection
    // writes.
    QStringList Views() const { return Log.filter(QRegularExpression(QStringLiteral("^(centre|fit) "))); }
};

// A found object given to the manager as a graphic object (the manager also
// takes any map object).
void Show(TLocalizationMgr& Mgr, const IGrfObjectPtr& Obj) { Mgr.Localize(Obj); }

QList<int> Numbers(const IMapObjects& Objects)
{
    QList<int> r;
    for (int i = 0; i < Objects.GetCount(); ++i)
        r << Objects.GetObject(i)->GetNumber();
    return r;
}

// ---- settings -------------------------------------------------------------------------

TEST(LocalizationMgr, SettingsRoundTripThroughTheStoreWithFindLayersWrittenButNotReadBack)
{
    TLocalizationFixture f;
    auto stored = TMapCfgStorage::Create();
    stored->WriteByte(Section, u("Memory"), lmLastLayer);
    stored->WriteMapScaleRange(Section, u("ScaleRange"), {500, 20000});
    stored->WriteInteger(Section, u("FindTextMax"), 7);
    stored->WriteBoolean(Section, u("FindLayerADR"), false);
    // Two layers are switched off here while the list below names GRF alone. The result can then
    // show which of the two forms was read: all layers but ADR and VLG, or only GRF.
    stored->WriteBoolean(Section, u("FindLayerVLG"), false);
    // The list key names only one layer; the per-layer keys decide.
    stored->WriteString(Section, u("FindLayers"), u("GRF"));
    f.Mgr.LoadConfiguration(stored, Section);
    EXPECT_EQ(f.Mgr.GetMemory(), lmLastLayer);
    EXPECT_EQ(f.Mgr.GetScaleRange(), (TMapScaleRange{500, 20000}));
    EXPECT_EQ(f.Mgr.GetFindTextMax(), 7);
    TLayerSet expected;
    for (TLayerType l : TextSearchLayers)
        if (l != ltAdr && l != ltVlg)
            expected.Include(l);
    EXPECT_EQ(LayerTypesToStr(f.Mgr.GetFindLayers()), LayerTypesToStr(expected));

    auto saved = TMapCfgStorage::Create();
    f.Mgr.SaveConfiguration(saved, Section);
    EXPECT_EQ(saved->ReadString(Section, u("FindLayers"), QString()), LayerTypesToStr(expected));
    // The default passed to each read is the opposite of the value expected, so a missing key
    // fails the test instead of passing by its default.
    EXPECT_EQ(saved->ReadBoolean(Section, u("FindLayerADR"), true), false);
    EXPECT_EQ(saved->ReadBoolean(Section, u("FindLayerGRF"), false), true);
    // A second manager reads what the first one saved, so the values cannot be left over from the
    // earlier load.
    TLocalizationMgr again;
    again.LoadConfiguration(saved, Section);
    EXPECT_EQ(again.GetMemory(), lmLastLayer);
    EXPECT_EQ(again.GetScaleRange(), (TMapScaleRange{500, 20000}));
    EXPECT_EQ(again.GetFindTextMax(), 7);
    EXPECT_EQ(LayerTypesToStr(again.GetFindLayers()), LayerTypesToStr(expected));
    for (TLayerType l : TextSearchLayers)
        EXPECT_TRUE(saved->KeyExists(Section, u("FindLayer") + LayerTypeSigns[l])) << LayerTypeSigns[l].toStdString();
}

TEST(LocalizationMgr, AnEmptyStoreGivesTheDefaultsAndAStrayMemoryReadsAsNone)
{
    TLocalizationFixture f;
    auto stored = TMapCfgStorage::Create();
    f.Mgr.LoadConfiguration(stored, Section);
    EXPECT_EQ(f.Mgr.GetMemory(), lmNone);
    EXPECT_EQ(f.Mgr.GetScaleRange(), (TMapScaleRange{200, 0}));
    EXPECT_EQ(f.Mgr.GetFindTextMax(), 20);
    EXPECT_EQ(f.Mgr.GetFindLayers().Count(), 14u);
    // The page offers four choices, numbered from 0, so 4 is the first value outside them.
    stored->WriteByte(Section, u("Memory"), 4);
    // Moves the setting away from none first; otherwise the last check would pass even if loading
    // left the old value alone.
    f.Mgr.SetMemory(lmAll);
    f.Mgr.LoadConfiguration(stored, Section);
    EXPECT_EQ(f.Mgr.GetMemory(), lmNone);
}

TEST(LocalizationMgr, ThePageVyhledatDeclaresItsRowsOnTheUniversalPage)
{
    TCfgRegRecorder reg;
    TLocalizationMgr mgr;
    // The recorder lives on the stack, so the shared pointer gets a deleter that does nothing.
    mgr.RegisterConfiguration(std::shared_ptr<ICfgReg>(&reg, [](ICfgReg*) {}), Section, u("Režimy\\Vyhledání"));
    const TRegisterFrame* frame = reg.Find(Section);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->Caption, u("Vyhledat"));
    EXPECT_EQ(frame->Description, u("Režimy\\Vyhledání"));
    QStringList expected{
        u("Radio 0,0 | Memory | Zapamatovat objekty | žádné, poslední, z poslední vrstvy, všechny | "
          "žádné/poslední/z poslední vrstvy/všechny | 0"),
        u("ScaleRange 1,0 | ScaleRange | Rozsah měřítka | Rozsah měřítka zobrazení při vyhledání objektů | ") +
            ScaleRangeToStr({200, 0}),
        u("Numeric 2,0 | FindTextMax | Maximálně vyhledat | Maximální počet vyhledaných objektů v jedné mapové "
          "vrstvě | 1..100 | step 1 | w50 | [objeků] | 20"),
    };
    // Three fixed rows take 0 to 2; the layers follow in the order of TextSearchLayers, one row
    // each.
    int row = 3;
    for (TLayerType l : TextSearchLayers)
        expected << QStringLiteral("Check %1,0 | FindLayer%2 | %3 |  | true")
                        .arg(row++)
                        .arg(LayerTypeSigns[l], LayerTypeCaptions[l]);
    EXPECT_EQ(RecordPage(*frame), expected);

    // Rendered on the real page: the captions, hints and units as declared.
    TCfgPageHost host(*frame);
    auto* memory = host.Page->FindControl(u("CPT0"));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(qobject_cast<QLabel*>(memory)->text(), u("Zapamatovat objekty"));
    EXPECT_EQ(host.Page->FindControl(u("ED4"))->toolTip(),
              u("Maximální počet vyhledaných objektů v jedné mapové vrstvě"));
    EXPECT_EQ(qobject_cast<QLabel*>(host.Page->FindControl(u("LB4")))->text(), u("objeků"));
    // Takes the caption from the label of the item if there is one, otherwise from the check box
    // itself. An empty string means neither was found and makes the comparison fail.
    const auto captionOf = [&](int Item) {
        QWidget* w = host.Page->FindControl(QStringLiteral("CPT%1").arg(Item));
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* c = qobject_cast<QCheckBox*>(host.Page->FindControl(QStringLiteral("ED%1").arg(Item))))
            return c->text();
        return QString();
    };
    // Item numbers here are twice the row: FindTextMax in row 2 is item 4, the first layer in row
    // 3 is item 6, and the last of the 14 layers, in row 16, is item 32.
    EXPECT_EQ(captionOf(6), LayerTypeCaptions[ltPar]);
    EXPECT_EQ(captionOf(2 * 16), LayerTypeCaptions[ltVlg]);
}

// ---- localising -----------------------------------------------------------------------

// One object localised in a window at a scale, under a scale range.
struct TViewCase
{
    const char* Name;
    TMapScaleRange Range;
    double CurrentScale;
    float Rotation;
    TLines Lines;
    QString View;
};

void PrintTo(const TViewCase& C, std::ostream* os) { *os << C.Name; }

class LocalizationView : public testing::TestWithParam<TViewCase>
{
};

TEST_P(LocalizationView, SetsTheViewOfTheActiveWindow)
{
    const TViewCase& c = GetParam();
    TLocalizationFixture f(c.CurrentScale, c.Rotation);
    f.Mgr.SetScaleRange(c.Range);
    Show(f.Mgr, Found(ltAdr, 1, c.Lines));
    // Compares the whole list, so setting the view twice would fail as well as setting a wrong
    // one.
    EXPECT_EQ(f.Views(), QStringList{c.View});
    EXPECT_EQ(f.Windows->Active->Projection->ClientDpi(), f.Paint->GetMonitorResolution());
}

const TMapCoordF P0 = Home;
// Differs from P0 in Y alone, so the line between them has no width in X. Localising adds a margin
// of five per cent, which turns its 100 m into 105.
const TMapCoordF P100{Home.Y + 100, Home.X};

// For a point, a least scale of 200 wins over a current 10000 or 1000, while with a range of 0 to
// 5000 the current scale is kept up to the limit: 3000 stays and 10000 becomes 5000. Lines are
// enlarged first and the range is handed on to the projection, so the size in the log is 105 m
// with or without a range.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationView,
    testing::Values(
        TViewCase{"PointAtTheLeastScaleOfTheRange", {200, 0}, 10000, 0, {{P0}},
                  QStringLiteral("centre -740000.000 -1045000.000 scale 200.000 rotation 0.000")},
        TViewCase{"PointKeepsTheCurrentScaleHeldUnderTheMost", {0, 5000}, 10000, 0, {{P0}},
                  QStringLiteral("centre -740000.000 -1045000.000 scale 5000.000 rotation 0.000")},
        TViewCase{"PointKeepsACurrentScaleWithinTheRange", {0, 5000}, 3000, 0, {{P0}},
                  QStringLiteral("centre -740000.000 -1045000.000 scale 3000.000 rotation 0.000")},
        TViewCase{"PointInATurnedWindowKeepsTheTurn", {200, 0}, 1000, 0.5f, {{P0}},
                  QStringLiteral("centre -740000.000 -1045000.000 scale 200.000 rotation 0.500")},
        TViewCase{"LineOf100mIsFittedTo105m", {0, 0}, 1000, 0, {{P0, P100}},
                  QStringLiteral("fit 105.000 x 0.000 angle 0.000 range 0.000-0.000")},
        TViewCase{"LineOf100mFittedTo105mBeforeTheRangeLimitsIt", {200, 0}, 1000, 0, {{P0, P100}},
                  QStringLiteral("fit 105.000 x 0.000 angle 0.000 range 200.000-0.000")},
        TViewCase{"LineInATurnedWindowIsFittedAlongTheTurn", {0, 0}, 1000, 0.5f, {{P0, P100}},
                  QStringLiteral("fit 92.146 x 50.340 angle 0.500 range 0.000-0.000")}),
    [](const testing::TestParamInfo<TViewCase>& I) { return std::string(I.param.Name); });

TEST(LocalizationMgr, LocalisingRedrawsRemembersTheViewDrawsOnceAndFlashes)
{
    TLocalizationFixture f;
    const auto obj = Found(ltAdr, 12, {{P0, P100}});
    Show(f.Mgr, obj);
    const QString caption = u("vyhledat Adresa ") + obj->GetObjectName();
    // The whole log is compared, so the order counts too: the view is set before the redraw, and
    // the object is drawn only after it, then flashed.
    EXPECT_EQ(f.Log, (QStringList{u("fit 105.000 x 0.000 angle 0.000 range 200.000-0.000"), u("redraw window 0"),
                                  u("memory %1 icon 150 zoom %2").arg(caption).arg(wzClear),
                                  u("draw canvas %1 quality %2 refresh 1").arg(ocPlain).arg(lrqCommon),
                                  u("flash 3 times every 300 ms")}));
    EXPECT_EQ(obj->Draws, QList<int>{dmLocated});
    // The flashing contour is the object's, for the projection it is given.
    ASSERT_TRUE(bool(f.Windows->Active->Flash));
    EXPECT_EQ(f.Windows->Active->Flash(*f.Windows->Active->Projection), obj->Lines);
    EXPECT_EQ(f.Mgr.GetLastObj(), obj);
    // With the default setting nothing is remembered, although GetLastObj still gives the object.
    EXPECT_EQ(f.Remembered(), QList<int>{});
}

TEST(LocalizationMgr, WithoutAnActiveWindowANewOneShowsTheObject)
{
    TLocalizationFixture f(1000, 0, false);
    f.Mgr.Localize(u("bod"), FoundPoint(ltAdr, 1));
    ASSERT_NE(f.Windows->Active, nullptr);
    // The window is asked for without a projection, as localising sets the view itself right
    // after.
    EXPECT_EQ(f.Log.first(), u("new window, projection set 0"));
    EXPECT_TRUE(f.Log.contains(u("redraw window 1")));
    EXPECT_TRUE(f.Log.contains(u("memory vyhledat bod icon 150 zoom %1").arg(wzClear)));
}

TEST(LocalizationMgr, ANullObjectOnlyForgetsTheLastOne)
{
    TLocalizationFixture f;
    f.Mgr.SetMemory(lmAll);
    Show(f.Mgr, FoundPoint(ltAdr, 1));
    f.Log.clear();
    f.Mgr.Localize(u("nic"), nullptr);
    EXPECT_EQ(f.Mgr.GetLastObj(), nullptr);
    // Only the last object is dropped; the remembered list keeps number 1, and the empty log shows
    // that the view was neither moved nor redrawn.
    EXPECT_EQ(f.Remembered(), QList<int>{1});
    EXPECT_TRUE(f.Log.isEmpty());
}

// The objects kept by each choice of remembering, after a sequence.
struct TMemoryCase
{
    const char* Name;
    TLocalizationMemory Memory;
    QList<std::pair<TLayerType, int>> Sequence;
    QList<int> Kept;
};

void PrintTo(const TMemoryCase& C, std::ostream* os) { *os << C.Name; }

class LocalizationMemory : public testing::TestWithParam<TMemoryCase>
{
};

TEST_P(LocalizationMemory, KeepsTheFoundObjectsByTheSetting)
{
    const TMemoryCase& c = GetParam();
    TLocalizationFixture f;
    f.Mgr.SetMemory(c.Memory);
    for (const auto& [layer, number] : c.Sequence)
        Show(f.Mgr, FoundPoint(layer, number));
    // The order is compared as well, so objects must be kept in the sequence in which they were
    // found.
    EXPECT_EQ(f.Remembered(), c.Kept);
    EXPECT_EQ(f.Mgr.HasFoundObjects(), !c.Kept.isEmpty());
    // Remembered objects are drawn by the repaints, never once into the window.
    if (c.Memory != lmNone) {
        EXPECT_TRUE(f.Log.filter(u("draw canvas")).isEmpty());
    }
}

// With lmLastLayer a change of layer empties the list: after GRF 1 and GRF 2 comes ADR 3, which
// leaves 3 alone, and ADR 4 from the same layer then joins it as 3, 4. With lmAll a change of
// layer makes no difference.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalizationMemory,
    testing::Values(TMemoryCase{"NoneKeepsNothing", lmNone, {{ltGrf, 1}, {ltAdr, 2}}, {}},
                    TMemoryCase{"LastKeepsTheLastOne", lmLast, {{ltGrf, 1}, {ltAdr, 2}}, {2}},
                    TMemoryCase{"LastLayerAfterTwoGraphicObjectsKeepsTheAddressPoint", lmLastLayer,
                                {{ltGrf, 1}, {ltGrf, 2}, {ltAdr, 3}}, {3}},
                    TMemoryCase{"LastLayerKeepsBothAddressPoints", lmLastLayer,
                                {{ltGrf, 1}, {ltGrf, 2}, {ltAdr, 3}, {ltAdr, 4}}, {3, 4}},
                    TMemoryCase{"AllKeepsEveryOne", lmAll, {{ltGrf, 1}, {ltAdr, 2}, {ltGrf, 3}}, {1, 2, 3}}),
    [](const testing::TestParamInfo<TMemoryCase>& I) { return std::string(I.param.Name); });

TEST(LocalizationMgr, AGraphicObjectOfADrawnLevelOfAConfiguredFileIsNotDrawnAgain)
{
    TLocalizationFixture f;
    auto& grf = f.Layer(ltGrf);
    grf.Files = std::make_shared<TFilesCfg>();
    grf.Files->Files << u("Zakresy");
    // The table and its configuration both get index 0. Level 9 is the one not drawn.
    grf.Files->FileCfgs << std::make_shared<TLevelsCfg>(9, &f.Log);
    const auto drawn = FoundPoint(ltGrf, 1);
    drawn->SetTable(TIdaFullName::Make(u("Data"), u("Zakresy"), QString()));
    // Level 3 is drawn by the layer in window 0, so the redraw already shows the object and the
    // manager need not draw it separately.
    drawn->SetLevel(3);
    Show(f.Mgr, drawn);
    EXPECT_TRUE(f.Log.contains(u("level 3 window 0 kind %1").arg(lcDraw)));
    EXPECT_TRUE(f.Log.filter(u("draw canvas")).isEmpty());
    EXPECT_TRUE(drawn->Draws.isEmpty());

    f.Log.clear();
    const auto hidden = FoundPoint(ltGrf, 2);
    hidden->SetTable(TIdaFullName::Make(u("Data"), u("Zakresy"), QString()));
    // The layer leaves level 9 out, so the redraw would not show this object and it has to be
    // drawn on its own.
    hidden->SetLevel(9);
    Show(f.Mgr, hidden);
    // Drawn with the quality of the object's layer.
    EXPECT_TRUE(f.Log.contains(u("draw canvas %1 quality %2 refresh 1").arg(ocPlain).arg(lrqBest)));
    EXPECT_EQ(hidden->Draws, QList<int>{dmLocated});

    f.Log.clear();
    const auto other = FoundPoint(ltGrf, 3);
    // This table is not among the files, so no level configuration applies and the object is drawn
    // separately.
    other->SetTable(TIdaFullName::Make(u("Data"), u("Jine"), QString()));
    Show(f.Mgr, other);
    EXPECT_EQ(other->Draws, QList<int>{dmLocated});
}

TEST(LocalizationMgr, ShowLocalizedFitsAllRememberedObjectsWithoutFlashing)
{
    TLocalizationFixture f(1000, 0.5f);
    f.Mgr.SetMemory(lmAll);
    f.Mgr.SetScaleRange({0, 0});
    Show(f.Mgr, FoundPoint(ltAdr, 1, P0));
    Show(f.Mgr, FoundPoint(ltAdr, 2, P100));
    // Drops the entries of the two calls above, so that the comparison covers ShowLocalized alone.
    // No drawing or flashing entry may follow its view memory.
    f.Log.clear();
    f.Mgr.ShowLocalized();
    // The 100 m between the two points, measured along the turned window.
    EXPECT_EQ(f.Log, (QStringList{u("fit 92.146 x 50.340 angle 0.500 range 0.000-0.000"), u("redraw window 0"),
                                  u("memory vyhledané objekty icon 150 zoom %1").arg(wzClear)}));
}

TEST(LocalizationMgr, ShowLocalizedWithNothingRememberedLeavesTheView)
{
    TLocalizationFixture f;
    // Remembering is switched on, so the missing view comes from the empty list and not from the
    // setting.
    f.Mgr.SetMemory(lmAll);
    f.Log.clear();
    f.Mgr.ShowLocalized();
    EXPECT_EQ(f.Log, QStringList());
}

TEST(LocalizationMgr, DrawCountsAStepPerObjectAndStopsWhenInterrupted)
{
    TLocalizationFixture f;
    f.Mgr.SetMemory(lmAll);
    QList<TFoundObjectPtr> objects;
    for (int i = 1; i <= 4; ++i) {
        objects << FoundPoint(ltAdr, i);
        Show(f.Mgr, objects.last());
    }
    QImage picture(4, 4, QImage::Format_ARGB32_Premultiplied);
    const auto canvas = TMapCanvasGdi::CreateFromImage(&picture);
    f.Process->Start(u("kresba"));
    // Localising does not step the process, so the count starts at the first object drawn below.
    // The second step raises the abort: objects 1 and 2 have been drawn by then, 3 and 4 are left
    // out.
    f.Process->AbortAt = 2;
    f.Log.clear();
    f.Mgr.DrawFoundObjects(0, *canvas);
    f.Process->Stop();
    EXPECT_EQ(f.Log.filter(u("increment")), (QStringList{u("increment 1"), u("increment 1")}));
    QList<int> draws;
    for (const auto& o : objects)
        draws << o->Draws.size();
    EXPECT_EQ(draws, (QList<int>{1, 1, 0, 0}));
    EXPECT_EQ(objects[0]->Draws, QList<int>{dmLocated});
}

// ---- typed coordinates ------------------------------------------------------------------

TEST(LocalizationMgr, LocateJtskOpensAtTheWorkingCentreAndShowsTheMarker)
{
    TLocalizationFixture f;
    f.Mgr.SetScaleRange({0, 0});
    // The comma is the decimal separator typed by the user; the value read back is -745000.5.
    TDialogAnswers answers({{u("-745000,5"), u("-1040000")}});
    f.Mgr.LocateJtsk();
    ASSERT_EQ(answers.Shown.size(), 1);
    EXPECT_EQ(answers.Shown[0], u("Najdi souřadnici JTSK | -740000.000 | -1045000.000"));
    const auto marker = std::dynamic_pointer_cast<IObjLine>(f.Mgr.GetLastObj());
    ASSERT_NE(marker, nullptr);
    const TMapCoordF p{-745000.5, -1040000};
    EXPECT_EQ(marker->GetLayerType(), ltGrf);
    EXPECT_EQ(marker->GetElementCount(), 2);
    // The marker is a cross of two lines ten metres long, each reaching five metres to either side
    // of the point: the first along X, the second along Y. MarkerCentre relies on this shape.
    EXPECT_EQ(marker->GetElement(0), (TDynCoordFArray{{p.Y, p.X - 5}, {p.Y, p.X + 5}}));
    EXPECT_EQ(marker->GetElement(1), (TDynCoordFArray{{p.Y - 5, p.X}, {p.Y + 5, p.X}}));
    EXPECT_EQ(marker->GetLabelText(0), u("Y: ") + FloatToStr(p.Y) + u(" m\rX: ") + FloatToStr(p.X) + u(" m"));
    EXPECT_EQ(marker->GetLabelMove(0), TMapCoordF(0, 2));
    EXPECT_TRUE(f.Log.contains(
        u("memory vyhledat souřadnici %1 icon 150 zoom %2").arg(FormatCoord(p, cfJTSKmm, u("[%s, %s]"))).arg(wzClear)));
    // The accepted point is stored under the user's settings, from where the dialog takes its
    // opening values next time.
    EXPECT_EQ(f.User->Dyn->ReadFloat(u("Forms\\LocCoord"), u("Y"), 0), p.Y);
    EXPECT_EQ(f.User->Dyn->ReadFloat(u("Forms\\LocCoord"), u("X"), 0), p.X);
}

TEST(LocalizationMgr, LocateJtskOutsideTheWorkingRectangleWarnsAndEnds)
{
    TLocalizationFixture f;
    // Stored values take precedence over the centre of the working rectangle, as the opening text
    // below shows.
    f.User->Dyn->WriteFloat(u("Forms\\LocCoord"), u("Y"), -750000);
    f.User->Dyn->WriteFloat(u("Forms\\LocCoord"), u("X"), -1050000);
    TShownMessages shown;
    // Y -700000 lies beyond the rectangle's edge at -720000, while X is within it, so one
    // coordinate out of range is enough to be refused.
    TDialogAnswers answers({{u("-700000"), u("-1040000")}});
    f.Mgr.LocateJtsk();
    ASSERT_EQ(answers.Shown.size(), 1);
    EXPECT_EQ(answers.Shown[0], u("Najdi souřadnici JTSK | -750000.000 | -1050000.000"));
    EXPECT_EQ(shown.Texts, QStringList{u("Souřadnice jsou mimo pracovní výřez")});
    EXPECT_EQ(f.Mgr.GetLastObj(), nullptr);
    EXPECT_TRUE(f.Views().isEmpty());
    // The refused point must not replace the stored one. The dialog also appears just once, unlike
    // the WGS84 search, which asks again.
    EXPECT_EQ(f.User->Dyn->ReadFloat(u("Forms\\LocCoord"), u("Y"), 0), -750000);
}

TEST(LocalizationMgr, LocateJtskCancelledChangesNothing)
{
    TLocalizationFixture f;
    // One answer that is itself an empty list, which stands for cancelling; the type is spelled
    // out to keep the braces from being read another way.
    TDialogAnswers answers(QList<QStringList>{QStringList()});
    f.Mgr.LocateJtsk();
    EXPECT_EQ(answers.Shown.size(), 1);
    EXPECT_EQ(f.Mgr.GetLastObj(), nullptr);
    EXPECT_FALSE(f.User->Dyn->KeyExists(u("Forms\\LocCoord"), u("Y")));
}

// The permanent GNSS station TUBO of the Brno University of Technology, whose
// coordinates in both systems are published.
const QString TuboLatitude = QString::fromUtf8("49° 12' 21,20976''");
const QString TuboLongitude = QString::fromUtf8("16° 35' 34,20421''");
const TMapCoordF TuboJtsk{599131.59, 1159442.06};
// Contains the station's grid point. The fixture's usual rectangle has negative coordinates and
// would refuse it, so the WGS84 tests put this one in its place.
const TMapRectF AroundBrno{{550000, 1100000}, {650000, 1200000}, 0};

// Finds the located point as the middle of the marker's second line: ends at Y - 5 and Y + 5 give
// back Y. An object that is not a line of two elements gives a default coordinate.
TMapCoordF MarkerCentre(const std::shared_ptr<IGrfObject>& Obj)
{
    const auto marker = std::dynamic_pointer_cast<IObjLine>(Obj);
    if (!marker || marker->GetElementCount() != 2)
        return {};
    const TDynCoordFArray cross = marker->GetElement(1);
    return RectCentre(TAbscissa{cross[0], cross[1]});
}

TEST(LocalizationMgr, LocateWgs84AsksAgainAfterEachWarningAndShowsTheConvertedPoint)
{
    TLocalizationFixture f;
    f.Asc->Working = AroundBrno;
    TShownMessages shown;
    // Four rounds: an unreadable latitude, an unreadable longitude, a readable point outside the
    // rectangle around Brno, and the station itself. Each of the first three must bring one
    // warning and a new dialog.
    TDialogAnswers answers({{u("abc"), u("16,5")},
                            {TuboLatitude, u("xyz")},
                            {u("50"), u("14")},
                            {TuboLatitude, TuboLongitude}});
    f.Mgr.LocateWgs84();
    EXPECT_EQ(shown.Texts, (QStringList{u("Chyba v zadání severní výšky"), u("Chyba v zadání východní délky"),
                                        u("Souřadnice jsou mimo pracovní výřez")}));
    ASSERT_EQ(answers.Shown.size(), 4);
    EXPECT_EQ(answers.Shown[0], u("Najdi souřadnici WGS84 (±3 m) |  | "));
    // The refused texts are offered again, so the user can correct them instead of typing both
    // anew.
    EXPECT_EQ(answers.Shown[1], u("Najdi souřadnici WGS84 (±3 m) | abc | 16,5"));
    const auto marker = std::dynamic_pointer_cast<IObjLine>(f.Mgr.GetLastObj());
    ASSERT_NE(marker, nullptr);
    // The label repeats the coordinates as they were typed, not as converted back from the grid.
    EXPECT_EQ(marker->GetLabelText(0), TuboLatitude + u(" s.š.\r") + TuboLongitude + u(" v.d."));
    const TMapCoordF p = MarkerCentre(f.Mgr.GetLastObj());
    EXPECT_TRUE(f.Log.contains(u("memory vyhledat souřadnici %1 icon 150 zoom %2")
                                   .arg(FormatCoord(p, cfWGSsec, u("[%s, %s]")))
                                   .arg(wzClear)));
    EXPECT_EQ(f.User->Dyn->ReadString(u("Forms\\LocCoord"), u("Latitude"), QString()), TuboLatitude);
    EXPECT_EQ(f.User->Dyn->ReadString(u("Forms\\LocCoord"), u("Longitude"), QString()), TuboLongitude);
}

TEST(LocalizationMgr, AKnownWgs84PointLandsWithinThreeMetresOfItsGridPoint)
{
    TLocalizationFixture f;
    f.Asc->Working = AroundBrno;
    TDialogAnswers answers({{TuboLatitude, TuboLongitude}});
    f.Mgr.LocateWgs84();
    const TMapCoordF p = MarkerCentre(f.Mgr.GetLastObj());
    // Straight distance in metres from the published grid point; the limit is the accuracy the
    // dialog states in its title.
    EXPECT_LT(std::hypot(p.Y - TuboJtsk.Y, p.X - TuboJtsk.X), 3.0);
}

// ---- text search ------------------------------------------------------------------------

TEST(LocalizationMgr, FindTextWalksTheLayersFromTheTopSkippingThoseNotChosen)
{
    TLocalizationFixture f;
    auto stored = TMapCfgStorage::Create();
    stored->WriteBoolean(Section, u("FindLayerADR"), false);
    f.Mgr.LoadConfiguration(stored, Section);
    // Added from the bottom up: GRF, ADR, STN, RAS. STN is therefore asked before GRF, which gives
    // 3, 4, 1. ADR is switched off and RAS is not searched either, and neither of them may leave a
    // step in the log.
    f.Layer(ltGrf, {1});
    f.Layer(ltAdr, {2});
    f.Layer(ltStn, {3, 4});
    f.Layer(ltRas, {5});
    // A cursor other than the default shows that the search puts back the one it found. The cursor
    // is shared by the tests, so it is reset at the end.
    Screen::SetCursor(crCross);
    const auto found = f.Mgr.FindText(0, u("Nádražní"));
    EXPECT_EQ(Numbers(*found), (QList<int>{3, 4, 1}));
    EXPECT_EQ(f.Log, (QStringList{u("start Vyhledat text"), u("step ") + LayerTypeCaptions[ltStn],
                                  u("find STN \"Nádražní\""), u("step ") + LayerTypeCaptions[ltGrf],
                                  u("find GRF \"Nádražní\""), u("stop")}));
    EXPECT_EQ(Screen::Cursor(), crCross);
    Screen::SetCursor(crDefault);
}

TEST(LocalizationMgr, FindTextStopsAtALayerThatAborts)
{
    TLocalizationFixture f;
    f.Layer(ltGrf, {1});
    // STN is on top and aborts after adding object 2. That object stays in the result, and GRF
    // below is not asked.
    f.Layer(ltStn, {2}, lrAbort);
    const auto found = f.Mgr.FindText(0, u("x"));
    EXPECT_EQ(Numbers(*found), QList<int>{2});
    EXPECT_TRUE(f.Log.filter(u("find GRF")).isEmpty());
    EXPECT_EQ(f.Log.last(), u("stop"));
}

TEST(LocalizationMgr, FindTextShowsAnErrorWithAPercentAndKeepsWhatWasFound)
{
    TLocalizationFixture f;
    f.Layer(ltGrf, {1});
    // The text holds a bare percent sign and a "%s"; both must reach the message unchanged, so it
    // may not be used as a format anywhere on the way.
    f.Layer(ltAdr, {2}, lrOK, u("Sleva 50 % neplatí %s"));
    f.Layer(ltStn, {3});
    TShownMessages shown;
    Screen::SetCursor(crCross);
    const auto found = f.Mgr.FindText(0, u("x"));
    // STN gives 3, then ADR adds 2 and fails. GRF below is not reached, so its object 1 is absent.
    EXPECT_EQ(Numbers(*found), (QList<int>{3, 2}));
    EXPECT_EQ(shown.Texts, QStringList{u("FindText: Sleva 50 % neplatí %s")});
    // The process must be stopped after an error too, or the progress display would stay open.
    EXPECT_EQ(f.Log.last(), u("stop"));
    EXPECT_EQ(Screen::Cursor(), crCross);
    Screen::SetCursor(crDefault);
}

TEST(LocalizationMgr, FindTextWithNoLayersChosenSearchesNothing)
{
    TLocalizationFixture f;
    auto stored = TMapCfgStorage::Create();
    for (TLayerType l : TextSearchLayers)
        stored->WriteBoolean(Section, u("FindLayer") + LayerTypeSigns[l], false);
    f.Mgr.LoadConfiguration(stored, Section);
    f.Layer(ltGrf, {1});
    f.Layer(ltAdr, {2});
    const auto found = f.Mgr.FindText(0, u("x"));
    // No layers to search gives an empty list and not null, so callers may count the result
    // without a check.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->GetCount(), 0);
    EXPECT_TRUE(f.Log.filter(u("find ")).isEmpty());
}

} // namespace

} // namespace localizationmgrtest
