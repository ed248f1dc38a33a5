/*
 * Drives the graphic edit modes from one tool bar whose buttons, spin edits, lists and text boxes
 * change with the kind of object being edited. UpdateControls finds the running edit mode through
 * the dispatcher, keeps it in FRunningOp and FRunningMode, has SetKind lay the bar out and
 * UpdateKind copy the mode's values into the controls. In the other direction a click or a
 * confirmed value reaches the mode through Running, which yields null for a mode of another type.
 * Updated is set while the bar writes its own controls, so that their signals are not taken for
 * input. FKind holds the layout shown; 0 forces a new one.
 */
#include "kernel/modes/TbGrfEdit.h"

#include "kernel/gui/MapGUI.h"
#include "kernel/gui/MainFrame.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DbActionTable.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerGRFActions.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/modes/EditArcMode.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/modes/EditDimensionMode.h"
#include "kernel/modes/EditGroupMode.h"
#include "kernel/modes/EditLineMode.h"
#include "kernel/modes/EditMode.h"
#include "kernel/modes/EditToolBars.h"
#include "kernel/modes/EditTextMode.h"
#include "kernel/objects/GrfAttrDefs.h"
#include "kernel/objects/ObjPoint.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QMainWindow>
#include <QLabel>
#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// The modes take and return angles in radians while the bar shows degrees, so each angle passes
// through one of these two factors: 90 typed becomes 1.5708, and 1.5708 is shown as 90. Skew and
// zoom are ratios shown in percent and use 100 instead.
constexpr double DegToRad = std::numbers::pi / 180;
constexpr double RadToDeg = 180 / std::numbers::pi;
// Below this a point definition has no width (or height) to scale by.
constexpr double NoExtent = 0.0001;
// The image of a checked size choice.
constexpr int CheckedImage = 521;
// The images of the aspect lock, locked and free.
constexpr int LockedImage = 279;
constexpr int UnlockedImage = 280;
// The width of the four list edits.
constexpr int ListEditWidth = 60;
// The text box's tag: below 1, the next refresh selects the whole text.
constexpr const char* TagProperty = "Tag";

// Keys under which the bar's settings are saved in its configuration section. The two MaxResize
// keys also name the entries exchanged by the GetMaxResize and SetMaxResize creators at the end,
// so a changed key loses saved values and breaks the callers of those creators as well.
const QString PrecisionKey = QStringLiteral("Precision");
const QString ElementsConstructKey = QStringLiteral("ElementsConstruct");
const QString AreaMaxResizeKey = QStringLiteral("AreaMaxResize");
const QString LineMaxResizeKey = QStringLiteral("LineMaxResize");

// Null as long as there is no map; UpdateControls and GroupTran test the result before they use
// it.
IMapOMDPtr Omd()
{
    return Map ? Map->GetOMD() : nullptr;
}

// Null in two cases: there is no graphic-file layer, or its configuration does not offer
// ILayerGrfCfg. Callers treat both alike.
std::shared_ptr<ILayerGrfCfg> LayerCfg()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf ? std::dynamic_pointer_cast<ILayerGrfCfg>(grf->Cfg()) : nullptr;
}

// Relies on the edit modes from omEditPoint to omEditGroup being consecutive in the enumeration;
// omSelectArea lies apart and is named by itself. SetProperties builds DependentModes from the
// same range, so a new edit mode outside it has to be added in both places.
bool IsEditMode(TOperatingModeType Mode)
{
    return (Mode >= omEditPoint && Mode <= omEditGroup) || Mode == omSelectArea;
}

// The modes during which the bar is of no use unless an edit mode (or the
// creation by the street network) runs as well.
const TOperatingModeTypes& WorkingModes()
{
    // Filled on the first call and kept afterwards, since the refresh asks for the set once for
    // each running mode.
    static const TOperatingModeTypes modes = [] {
        TOperatingModeTypes m;
        for (const TOperatingModeType t :
             {omIdent,        omEditPoint,    omEditLine,       omEditArea,      omEditText,     omEditArc,
              omEditEllipse,  omEditDimension, omEditPicture,   omEditGroup,     omEquidistantLine, omIntersection,
              omInterpolation, omDropper,     omPrint,          omCutOut,        omGrfTran,      omGrfAlign,
              omStnConnect,   omAdrConnect,   omRdnConnect,     omLgtConnect,    omGrfLabel,     omCreateByStn,
              omConnect,      omJumper,       omContent,        omMonitoring,    omQxuLap,       omCollision,
              omTrailingCurve, omTrailingSpline, omViewTriangle, omViewExit,     omViewCurve,    omSelectArea,
              omDbUpdate})
            m.Include(t);
        return m;
    }();
    return modes;
}

// Takes a QObject because actions and widgets have no common base with tool tips. The hint goes to
// the tool tip and the status tip alike; an object that is neither an action nor a widget is left
// as it is.
void SetHint(QObject* Item, const QString& Hint)
{
    if (auto* a = qobject_cast<QAction*>(Item)) {
        a->setToolTip(Hint);
        a->setStatusTip(Hint);
    } else if (auto* w = qobject_cast<QWidget*>(Item)) {
        w->setToolTip(Hint);
        w->setStatusTip(Hint);
    }
}

// One row of the spin edits' settings by kind.
struct TSpinSpec
{
    // Compared with the kind being laid out. The rows of the ellipse kind serve the arc as well,
    // see SetKind.
    uint8_t Kind;
    // Zero-based index into KLbl, KEdi and KUni: 0 means K1Lbl, K1Edi and K1Uni.
    int Edit;
    const char* Caption;
    const char* Hint;
    bool Integer;
    double Min;
    double Max;
    int Decimals; // below 0: unchanged
    double Step;
    const char* Unit;
};

// Caption, hint, limits, step and unit of the spin edits, applied by SetKind when the kind
// changes. The table has to agree with KVisibleFor: an edit shown for a kind without a row here
// would keep the caption and limits of the kind before it. For points the decimals and the unit of
// width and height are replaced later by UpdateKind, following the point's own size unit.
constexpr TSpinSpec SpinSpecs[] = {
    {1, 0, "Šířka", "Šířka", false, -100000, 100000, 2, 1, "m"},
    {1, 1, "", "Zvětšení šířky", false, -100000, 100000, 1, 10, "%"},
    {1, 2, "Výška", "Výška", false, -100000, 100000, 2, 1, "m"},
    {1, 3, "", "Zvětšení výšky", false, -100000, 100000, 1, 10, "%"},
    {1, 4, "Natočení", "Natočení", false, -720, 720, 1, 5, "°"},
    {1, 5, "Zkosení", "Zešikmení", false, -100000, 100000, 1, 10, "%"},
    {4, 0, "Natočení", "Natočení", false, -720, 720, 1, 5, "°"},
    {5, 0, "Poloměr I", "První poloměr", false, 0.001, 10000, 3, 1, "m"},
    {5, 1, "Poloměr II", "Druhý poloměr", false, 0.001, 10000, 3, 1, "m"},
    {5, 2, "Natočení", "Natočení", false, -720, 720, 1, 5, "°"},
    {5, 3, "Poč. úhel", "Počáteční úhel", false, -720, 720, 1, 5, "°"},
    {5, 4, "Koncový úhel", "Koncový úhel", false, -720, 720, 1, 5, "°"},
    {5, 5, "Hustota", "Hustota vrcholů (na celý kruh)", true, 0, 3600, -1, 10, ""},
    {6, 0, "Odstup", "Vzdálenost vynášecí čáry", false, -10000, 10000, 2, 1, "m"},
    {7, 0, "Šířka", "Šířka", false, -1000, 1000, 2, 1, "m"},
    {7, 1, "Výška", "Výška", false, -1000, 1000, 2, 1, "m"},
    {7, 4, "Natočení", "Natočení", false, -720, 720, 1, 5, "°"},
    {7, 5, "Zkosení", "Zkosení", false, -100000, 100000, 1, 10, "%"},
};

// The kinds in which each of K1 .. K6 shows (with precise input on).
bool KVisibleFor(int Edit, uint8_t Kind)
{
    // Membership test for the kind asked about. A kind that needs a single value, such as 4 or 6,
    // is listed for the first edit only; 7 skips the third and fourth edit; 9 goes wherever 5 goes
    // because both share the same rows of settings.
    const auto in = [Kind](std::initializer_list<uint8_t> Kinds) {
        return std::find(Kinds.begin(), Kinds.end(), Kind) != Kinds.end();
    };
    switch (Edit) {
    case 0: return in({1, 4, 5, 6, 7, 9});
    case 1: return in({1, 5, 7, 9});
    case 2:
    case 3: return in({1, 5, 9});
    default: return in({1, 5, 7, 9});
    }
}

// The decimals and short name of a point's size unit.
std::pair<int, QString> UnitLook(TMapUnit Unit)
{
    // Used for the width and height of a point definition. Pixels are whole numbers; a unit not
    // named here, metres included, is shown in metres with two decimals.
    switch (Unit) {
    case muPoint: return {1, QStringLiteral("pt")};
    case muPixel: return {0, QStringLiteral("px")};
    case muDynamic: return {1, QStringLiteral("dn")};
    default: return {2, QStringLiteral("m")};
    }
}

// The text of a construction value: the number rounded, in the Czech form.
QString ListText(double Value, int Decimals)
{
    // Rounding hides the noise of the conversion from radians: with two decimals 44.99999 is
    // scaled to 4499.999, rounded to 4500 and divided back to 45 before it is formatted.
    const double scale = std::pow(10.0, Decimals);
    return FloatToStr(std::round(Value * scale) / scale);
}

} // namespace

// The backslash separates the levels of the category; NewAction appends its subcategory with
// another one.
const QString TtbGrfEdit::Category = QStringLiteral("Režimy\\Tvorba, editace");
// Runs the picture dialog for TextCmbButtonClick. Being a variable, it can be replaced by a
// function that chooses a file without showing a dialog. It must not be left empty, as calling an
// empty std::function throws.
std::function<bool(TFileDialog&)> TtbGrfEdit::ExecutePictureDlg = [](TFileDialog& Dlg) { return Dlg.Execute(); };

// Creates one action of the bar, hidden and disabled: SetKind later shows those of the current
// kind and UpdateKind enables them. A null SubCategory files the action directly under the bar's
// own category.
QAction* TtbGrfEdit::NewAction(const char* Name, const char* SubCategory, const char* Caption, const char* Hint,
                               int Image, std::function<void()> Execute)
{
    QAction* a = NewItem(TBActions, Name, QString::fromUtf8(Caption), QString::fromUtf8(Hint), Image);
    a->setProperty("Category", SubCategory ? Category + QStringLiteral("\\") + QString::fromUtf8(SubCategory)
                                           : Category);
    a->setVisible(false);
    a->setEnabled(false);
    // The wrapper drops the checked flag that the signal carries. With the bar as context object
    // the connection ends with the bar, so the handler cannot run on a destroyed one.
    connect(a, &QAction::triggered, this, [Execute = std::move(Execute)] { Execute(); });
    return a;
}

// A tool bar wraps an added widget in an action, and the widget is shown or hidden through that
// action, not through its own setVisible. The action is therefore kept in FItems, where Show and
// ItemVisible look it up. The tool bar takes ownership of the widget.
template <class W>
W* TtbGrfEdit::AddWidget(W* Widget, const char* Name)
{
    Widget->setObjectName(QString::fromLatin1(Name));
    FItems.insert(Widget, ToolBar()->addWidget(Widget));
    return Widget;
}

// Hides or shows the widget's item in the bar; a widget that was not added through FItems is
// ignored.
void TtbGrfEdit::Show(QWidget* Widget, bool Visible)
{
    if (QAction* item = FItems.value(Widget))
        item->setVisible(Visible);
}

// Answers from the bar's item, so it tells what the layout chose even while the whole bar is
// hidden. Unknown widgets count as not visible.
bool TtbGrfEdit::ItemVisible(QWidget* Widget) const
{
    const QAction* item = FItems.value(Widget);
    return item && item->isVisible();
}

// Casts the mode found by the last refresh. The result is null when no edit mode runs or when it
// is of another type, which is why a handler that tests it does nothing for a foreign mode. The
// pointer is borrowed from FRunningOp and must not be kept beyond the call.
template <class I>
I* TtbGrfEdit::Running() const
{
    return dynamic_cast<I*>(FRunningOp.get());
}

// Creates the actions first and then places them, since the order on the bar is the order of the
// addAction and AddWidget calls. The handlers capture the bar and a constant, not a mode: no mode
// is known yet, so each looks up the running one at the moment it fires.
TtbGrfEdit::TtbGrfEdit(QWidget* Owner) : TMapToolBar(Owner)
{
    // ---- line -----------------------------------------------------------------------------
    const auto line = [this](TEditLineMode M) {
        return [this, M] {
            if (auto* m = Running<IOMEditLine>())
                m->SetMode(M);
        };
    };
    const auto lineDo = [this](void (IOMEditLine::*Op)()) {
        return [this, Op] {
            if (auto* m = Running<IOMEditLine>())
                (m->*Op)();
        };
    };
    // Line and area modes share the interface IOMEditElements, but the button must act on its own
    // kind only. The cast therefore goes through the concrete mode type first: a line button finds
    // null while an area is edited. The static casts give both branches one type and keep a null
    // pointer null.
    const auto elemDo = [this](void (IOMEditElements::*Op)(), bool Line) {
        return [this, Op, Line] {
            IOMEditElements* m = Line ? static_cast<IOMEditElements*>(Running<IOMEditLine>())
                                      : static_cast<IOMEditElements*>(Running<IOMEditArea>());
            if (m)
                (m->*Op)();
        };
    };
    const char* L = "Čára";
    A_GrfEditLineBasicMode = NewAction("A_GrfEditLineBasicMode", L, "Tvorba čáry", "Základní tvorba a editace čáry",
                                       46, line(elmBasic));
    A_GrfEditLineCutMode =
        NewAction("A_GrfEditLineCutMode", L, "Rozdělit čáru", "Rozdělit na dvě čáry", 47, line(elmCut));
    A_GrfEditLineEraseMode =
        NewAction("A_GrfEditLineEraseMode", L, "Vymazat čáru", "Vymazat body nebo spojnice", 48, line(elmErase));
    A_GrfEditLinePaintMode = NewAction("A_GrfEditLinePaintMode", L, "Kreslení tažením myší",
                                       "Malování čáry tažením myši", 560, line(elmPaint));
    A_GrfEditLineEquidistantMode = NewAction("A_GrfEditLineEquidistantMode", L, "Posunout čáru do strany",
                                             "Posunout čáru do strany", 250, line(elmEquidistant));
    A_GrfEditLineSplitMode = NewAction("A_GrfEditLineSplitMode", L, "Výběr pro rozdělení",
                                       "Vybrat prvky pro rozdělení", 23, line(elmSplit));
    // After the new element the mode returns to the basic sub-mode, whatever sub-mode was on, for
    // instance cutting or erasing. The area's counterpart below does the same.
    A_GrfEditLineNew = NewAction("A_GrfEditLineNew", L, "Nový prvek čáry", "Přidání nového prvku čáry", 49, [this] {
        if (auto* m = Running<IOMEditLine>()) {
            m->CreateNewElement();
            m->SetMode(elmBasic);
        }
    });
    A_GrfEditLineNext = NewAction("A_GrfEditLineNext", L, "Další prvek čáry", "Označit další samostatný prvek čáry",
                                  50, elemDo(&IOMEditElements::SelectNextElement, true));
    A_GrfEditLineSpin = NewAction("A_GrfEditLineSpin", L, "Převrátit orientaci prvku linie",
                                  "Převrátit orientaci prvku čáry", 51, elemDo(&IOMEditElements::SpinPoints, true));
    actGrfEditLineCombine = NewAction("actGrfEditLineCombine", L, "Spojit prvky linie", "Spojit prvky čáry", 251,
                                      lineDo(&IOMEditLine::CombineElements));
    A_GrfEditLineClearLast = NewAction("A_GrfEditLineClearLast", L, "Vymazat poslední bod čáry",
                                       "Vymazat poslední bod čáry", 38, elemDo(&IOMEditElements::DeleteLastPoint, true));
    A_GrfEditLineReduce = NewAction("A_GrfEditLineReduce", L, "Redukovat body linie", "Redukovat body linie", 194,
                                    [this] { A_GrfEditLineReduceExecute(); });
    A_GrfEditLineGoToFirst =
        NewAction("A_GrfEditLineGoToFirst", L, "Přesun středu výřezu na první bod linie",
                  "Přesun středu výřezu na první bod celé linie", 433, lineDo(&IOMEditLine::GoToFirstPoint));
    A_GrfEditLineGoToLast =
        NewAction("A_GrfEditLineGoToLast", L, "Přesun výřezu středu na poslední bod linie",
                  "Přesun středu výřezu na poslední bod celé linie", 434, lineDo(&IOMEditLine::GoToLastPoint));
    // One action for two kinds, so the handler chooses by FKind. For the same reason it is missing
    // from KindActions; SetKind and UpdateKind treat it by itself.
    actGrfEditUpdateByStn = NewAction("actGrfEditUpdateByStn", L, "Opravit podle uliční sítě",
                                      "Opraví popis objektu podle definice uliční sítě", 337, [this] {
                                          if (FKind == kPoint) {
                                              if (auto* m = Running<IOMEditPoint>())
                                                  m->UpdateByStn();
                                          } else if (auto* m = Running<IOMEditLine>())
                                              m->UpdateByStn();
                                      });

    // ---- area -----------------------------------------------------------------------------
    const auto area = [this](TEditAreaMode M) {
        return [this, M] {
            if (auto* m = Running<IOMEditArea>())
                m->SetMode(M);
        };
    };
    const char* A = "Plocha";
    A_GrfEditAreaBasicMode =
        NewAction("A_GrfEditAreaBasicMode", A, "Tvorba plochy", "Základní tvorba a editace", 46, area(eamBasic));
    A_GrfEditAreaCutMode =
        NewAction("A_GrfEditAreaCutMode", A, "Rozdělit plochu", "Rozdělit na dva prvky", 47, area(eamCut));
    A_GrfEditAreaEquidistantMode = NewAction("A_GrfEditAreaEquidistantMode", A, "Rozšířit / zůžit plochu",
                                             "Rozšířit / zůžit plochu", 250, area(eamEquidistant));
    A_GrfEditAreaSplitMode = NewAction("A_GrfEditAreaSplitMode", A, "Výběr pro rozdělení",
                                       "Vybrat prvky pro rozdělení", 23, area(eamSplit));
    A_GrfEditAreaNew = NewAction("A_GrfEditAreaNew", A, "Nový prvek plochy", "Přidání nového prvku plochy", 49, [this] {
        if (auto* m = Running<IOMEditArea>()) {
            m->CreateNewElement();
            m->SetMode(eamBasic);
        }
    });
    A_GrfEditAreaNext = NewAction("A_GrfEditAreaNext", A, "Další prvek plochy", "Označit další prvek plochy", 50,
                                  elemDo(&IOMEditElements::SelectNextElement, false));
    A_GrfEditAreaSpin = NewAction("A_GrfEditAreaSpin", A, "Převrátit orientaci prvku plochy",
                                  "Převrátit orientaci prvku plochy", 51, elemDo(&IOMEditElements::SpinPoints, false));
    A_GrfEditAreaClearLast =
        NewAction("A_GrfEditAreaClearLast", A, "Vymazat poslední bod plochy", "Vymazat poslední bod plochy", 38,
                  elemDo(&IOMEditElements::DeleteLastPoint, false));
    A_GrfEditAreaReduce = NewAction("A_GrfEditAreaReduce", A, "Redukovat počet bodů", "Redukovat počet bodů", 194,
                                    [this] { A_GrfEditAreaReduceExecute(); });
    A_GrfEditAreaUnion = NewAction("A_GrfEditAreaUnion", A, "Sjednocení",
                                   "Sloučit (sjednotit) vybraný prvek s kolidujcími prvky", 577, [this] {
                                       if (auto* m = Running<IOMEditArea>())
                                           m->Union();
                                   });
    A_GrfEditAreaDifference = NewAction("A_GrfEditAreaDifference", A, "Rozdíl",
                                        "Vyříznout vybraný prvek do ostatních prvků", 578, [this] {
                                            if (auto* m = Running<IOMEditArea>())
                                                m->Difference();
                                        });

    // ---- point, text, picture ---------------------------------------------------------------
    const auto point = [this](TEditPointMode M) {
        return [this, M] {
            if (auto* m = Running<IOMEditPoint>())
                m->SetMode(M);
        };
    };
    const auto text = [this](TEditTextMode M) {
        return [this, M] {
            if (auto* m = Running<IOMEditText>())
                m->SetMode(M);
        };
    };
    const auto picture = [this](TEditPictureMode M) {
        return [this, M] {
            if (auto* m = Running<IOMEditPicture>())
                m->SetMode(M);
        };
    };
    A_GrfEditPointBasicMode = NewAction("A_GrfEditPointBasicMode", "Bod", "Zadání bodového objektu",
                                        "Posunutí středu / natočení", 57, point(epmBasic));
    A_GrfEditPointAltermode = NewAction("A_GrfEditPointAltermode", "Bod", "Alternativní zadání bodového objektu",
                                        "Posunutí středu objektu / posunutí středu rotace", 245, point(epmAlter));
    A_GrfEditTextBasicMode = NewAction("A_GrfEditTextBasicMode", "Text", "Zadání textového objektu",
                                       "Posunutí středu / natočení", 57, text(etmBasic));
    A_GrfEditTextAlterMode = NewAction("A_GrfEditTextAlterMode", "Text", "Alternativní zadání textového objektu",
                                       "Posunutí středu objektu / posunutí středu rotace", 245, text(etmAlter));
    A_GrfEditPictureBasicMode = NewAction("A_GrfEditPictureBasicMode", "Obrázek", "Posun,  natažení obrázku",
                                          "Posunutí, natočení, natažení a zkosení (shift)", 57, picture(epimBasic));
    A_GrfEditPictureMatchMode = NewAction("A_GrfEditPictureMatchMode", "Obrázek", "Sesouhlasení obrázku",
                                          "Sesouhlasení pomocí 3 bodů", 58, picture(epimMatch));
    // Shared by points and pictures, hence the choice by FKind. The action is not checkable: its
    // state shows as one of two images, set by UpdateKind from the mode's lock.
    A_GrfEditLockAspect =
        NewAction("A_GrfEditLockAspect", "Bod", "Zámek stran", "Zámek poměru stran", LockedImage, [this] {
            if (FKind == kPoint) {
                if (auto* m = Running<IOMEditPoint>())
                    m->SetLockAspect(!m->GetLockAspect());
            } else if (auto* m = Running<IOMEditPicture>())
                m->SetLockAspect(!m->GetLockAspect());
        });

    // ---- arc and ellipse ------------------------------------------------------------------
    const auto arc = [this](TEditArcMode M) {
        return [this, M] {
            if (auto* m = Running<IOMEditArc>())
                m->SetMode(M);
        };
    };
    const auto ellipse = [this](TEditEllipseMode M) {
        return [this, M] {
            if (auto* m = Running<IOMEditEllipse>())
                m->SetMode(M);
        };
    };
    // Arc and ellipse modes are both reached through IOMEditArcShape, so the same handlers serve
    // the lock buttons of either kind.
    const auto axes = [this](bool Lock) {
        return [this, Lock] {
            if (auto* m = Running<IOMEditArcShape>())
                m->SetLockAxes(Lock);
        };
    };
    A_GrfEditArcBasicMode = NewAction("A_GrfEditArcBasicMode", "Oblouk", "Posun středu oblouku, poloosy",
                                      "Posun středu oblouku, poloosy", 103, arc(ecmBasic));
    A_GrfEditArc3pointsMode = NewAction("A_GrfEditArc3pointsMode", "Oblouk", "zadání kružnice pomocí 3 bodů ",
                                        "zadání kružnice pomocí 3 bodů ", 105, arc(ecm3Points));
    A_GrfEditArcLockAxes = NewAction("A_GrfEditArcLockAxes", "Oblouk", "Osy zamknuty (kružnice)",
                                     "Osy zamknuty (kružnice)", 106, axes(true));
    A_GrfEditArcUnlockAxes = NewAction("A_GrfEditArcUnlockAxes", "Oblouk", "Osy odemknuty (elipsa)",
                                       "Osy odemknuty (elipsa)", 107, axes(false));
    A_GrfEditEllipseBasicMode = NewAction("A_GrfEditEllipseBasicMode", "Elipsa", "Posun středu elipsy, poloosy",
                                          "Posun středu elipsy, poloosy", 103, ellipse(eemBasic));
    A_GrfEditEllipse3pointsMode = NewAction("A_GrfEditEllipse3pointsMode", "Elipsa", "zadání kružnice pomocí 3 bodů ",
                                            "zadání kruhu pomocí 3 bodů ", 105, ellipse(eem3Points));
    A_GrfEditEllipseLockAxes = NewAction("A_GrfEditEllipseLockAxes", "Elipsa", "Osy zamknuty (kruh)",
                                         "Osy zamknuty (kruh)", 106, axes(true));
    A_GrfEditEllipseUnlockAxes = NewAction("A_GrfEditEllipseUnlockAxes", "Elipsa", "Osy odemknuty (ovál)",
                                           "Osy odemknuty (ovál)", 107, axes(false));

    // ---- dimension ------------------------------------------------------------------------
    const char* D = "Kóta";
    const auto skew = [this](bool Skew) {
        return [this, Skew] {
            if (auto* m = Running<IOMEditDimension>())
                m->SetSkew(Skew);
        };
    };
    A_GrfEditDimParallel = NewAction("A_GrfEditDimParallel", D, "Rovnoběžná kóta",
                                     "Kóta je vždy rovnoběžná s kótovaným objektem", 176, skew(false));
    A_GrfEditDimSkew =
        NewAction("A_GrfEditDimSkew", D, "Šikmá kóta", "Kóta může být šikmá a je zadána třemi body", 177, skew(true));
    // Each table is indexed by the present placement and holds the next one. Placements 0 to 2 are
    // the upper row (left, centre, right), 3 to 5 the lower. Up and Down change the row and keep
    // the column; Left, Center and Right change the column and keep the row. From 4, lower centre,
    // Up leads to 1 and Left to 3.
    A_GrfEditDimUp = NewAction("A_GrfEditDimUp", D, "Text kóty u prvku", "Text kóty je nad vynášecí čárou", 178,
                               [this] { ChangePlacement({0, 1, 2, 0, 1, 2}); });
    A_GrfEditDimDown = NewAction("A_GrfEditDimDown", D, "Text kóty vně prvku", "Text kóty je pod vynášecí čárou",
                                 179, [this] { ChangePlacement({3, 4, 5, 3, 4, 5}); });
    A_GrfEditDimLeft = NewAction("A_GrfEditDimLeft", D, "Text kóty vlevo", "Text kóty je vlevo", 180,
                                 [this] { ChangePlacement({0, 0, 0, 3, 3, 3}); });
    A_GrfEditDimCenter = NewAction("A_GrfEditDimCenter", D, "Text kóty je uvnitř", "Text kóty je umístěn uvnitř", 181,
                                   [this] { ChangePlacement({1, 1, 1, 4, 4, 4}); });
    A_GrfEditDimRight = NewAction("A_GrfEditDimRight", D, "Text kóty vpravo", "Text kóty je umístěn vpravo", 182,
                                  [this] { ChangePlacement({2, 2, 2, 5, 5, 5}); });
    A_GrfEditDimSwap = NewAction("A_GrfEditDimSwap", D, "Otočení kóty",
                                 "Otočení poředí kótových bodů a tím i směru textu", 183, [this] {
                                     if (auto* m = Running<IOMEditDimension>())
                                         m->SwapPoints();
                                 });

    // ---- group ----------------------------------------------------------------------------
    const auto group = [this](void (IOMEditGroup::*Op)()) {
        return [this, Op] {
            if (auto* m = Running<IOMEditGroup>())
                (m->*Op)();
        };
    };
    const char* G = "Skupina";
    A_GrfEditGroupCreation = NewAction("A_GrfEditGroupCreation", G, "Tvorba nového objektu skupiny",
                                       "Vytvořit nový objekt skupiny", 43, group(&IOMEditGroup::Creatiton));
    A_GrfEditGroupEditation = NewAction("A_GrfEditGroupEditation", G, "Editace vybraného objektu skupiny",
                                        "Editovat vybraný objekt skupiny", 44, group(&IOMEditGroup::Editation));
    A_GrfEditGroupTransformation =
        NewAction("A_GrfEditGroupTransformation", G, "Transformace vybraných objektů  skupiny",
                  "Transformovat vybrané objekty skupiny", 56, [this] { A_GrfEditGroupTransformationExecute(); });
    A_GrfEditGroupDuplicate =
        NewAction("A_GrfEditGroupDuplicate", G, "Duplikace vybraných objektů  skupiny ",
                  "Duplikovat vybrané objekty skupiny", 80, [this] { A_GrfEditGroupDuplicateExecute(); });
    A_GrfEditGroupConvert = NewAction(
        "A_GrfEditGroupConvert", G,
        "Zkonvertovat vybrané objekty typu bod, oblouk, kóta na elementární objekty - linie, plocha, text", "", 272,
        group(&IOMEditGroup::Convert));
    A_GrfEditGroupClip =
        NewAction("A_GrfEditGroupClip", G, "Ořez vybraných objektů plochou", "", 47, group(&IOMEditGroup::Clip));
    A_GrfEditGroupAttributes = NewAction("A_GrfEditGroupAttributes", G, "Editace grafických atributů",
                                         "Hromadná editace grafických atributů vybraných objektů", 191,
                                         group(&IOMEditGroup::Attributes));
    A_GrfEditGroupDoGroup = NewAction("A_GrfEditGroupDoGroup", G, "Sloučit", "Sloučení vybraných objektů do skupiny",
                                      270, group(&IOMEditGroup::DoGroup));
    A_GrfEditGroupUngroup = NewAction("A_GrfEditGroupUngroup", G, "Rozpustit",
                                      "Rozpuštění vybraných skupin na jednotlivé objekty", 271,
                                      group(&IOMEditGroup::Ungroup));
    A_GrfEditGroupBringToTop =
        NewAction("A_GrfEditGroupBringToTop", G, "Přesunout nahoru ",
                  "Přesunout vybraný objekt skupiny úplně nahoru (nejvyšší index)", 108,
                  group(&IOMEditGroup::BringToFront));
    A_GrfEditGroupBringToUp = NewAction("A_GrfEditGroupBringToUp", G, "Přesunout o jeden nahoru",
                                        "Přesunout vybraný objekt skupiny o jedno místo nahoru", 109,
                                        group(&IOMEditGroup::BringToUp));
    A_GrfEditGroupBringToDown = NewAction("A_GrfEditGroupBringToDown", G, "Přesunout o jeden dolu",
                                          "Přesunout vybraný objekt skupiny o jedno místo dolu", 110,
                                          group(&IOMEditGroup::BringToDown));
    A_GrfEditGroupBringToBottom =
        NewAction("A_GrfEditGroupBringToBottom", G, "Přesunout dolu",
                  "Přesunout vybraný objekt skupiny úplně dolu (nejnižší index)", 111,
                  group(&IOMEditGroup::BringToBottom));
    // These shortcuts stay assigned for good, unlike Ctrl+Space and Backspace, which each refresh
    // hands out again. A disabled action does not answer its shortcut, so the keys work only where
    // UpdateKind enables the group's buttons.
    A_GrfEditGroupCreation->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    A_GrfEditGroupEditation->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    A_GrfEditGroupTransformation->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    A_GrfEditGroupDuplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    A_GrfEditGroupAttributes->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
    A_GrfEditGroupBringToTop->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_PageUp));
    A_GrfEditGroupBringToUp->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Up));
    A_GrfEditGroupBringToDown->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Down));
    A_GrfEditGroupBringToBottom->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_PageDown));

    // ---- common ---------------------------------------------------------------------------
    A_GrfEditShowInfo = NewAction("A_GrfEditShowInfo", nullptr, "Informace o čáře", "Zobrazit informace o objektu", 40,
                                  [this] { A_GrfEditShowInfoExecute(); });
    A_GrfDrawObject = NewAction("A_GrfDrawObject", nullptr, "Kreslit objekt", "Kreslit editovaný / tvořený objekt", 17,
                                [this] { A_GrfDrawObjectExecute(); });
    // Undoes the hiding done by NewAction: drawing the edited object is offered for every kind, so
    // SetKind does not touch this action.
    A_GrfDrawObject->setVisible(true);
    // Buttons that show a state: a sub-mode, the axis lock, or the form and placement of a
    // dimension. Qt flips the check of such an action on a click by itself; the refresh then sets
    // it from what the mode reports.
    for (QAction* a : {A_GrfEditLineBasicMode, A_GrfEditLineCutMode, A_GrfEditLineEraseMode, A_GrfEditLinePaintMode,
                       A_GrfEditLineEquidistantMode, A_GrfEditLineSplitMode, A_GrfEditAreaBasicMode,
                       A_GrfEditAreaCutMode, A_GrfEditAreaEquidistantMode, A_GrfEditAreaSplitMode,
                       A_GrfEditPointBasicMode, A_GrfEditPointAltermode, A_GrfEditTextBasicMode,
                       A_GrfEditTextAlterMode, A_GrfEditPictureBasicMode, A_GrfEditPictureMatchMode,
                       A_GrfEditArcBasicMode, A_GrfEditArc3pointsMode, A_GrfEditArcLockAxes, A_GrfEditArcUnlockAxes,
                       A_GrfEditEllipseBasicMode, A_GrfEditEllipse3pointsMode, A_GrfEditEllipseLockAxes,
                       A_GrfEditEllipseUnlockAxes, A_GrfEditDimParallel, A_GrfEditDimSkew, A_GrfEditDimUp,
                       A_GrfEditDimDown, A_GrfEditDimLeft, A_GrfEditDimCenter, A_GrfEditDimRight})
        a->setCheckable(true);

    // ---- the buttons of the application's commands -----------------------------------------
    const auto bound = [this](const char* Name, size_t Index) {
        // The button only passes its click on to the application's action. That action is looked
        // up at the click, because FBound is filled by Activate, after this constructor; until
        // then, or when the action does not exist, the click has no effect.
        QAction* item = NewItem(this, Name, QString::fromLatin1(Name), QString(), -1);
        connect(item, &QAction::triggered, this, [this, Index] {
            if (FBound[Index])
                FBound[Index]->trigger();
        });
        return item;
    };
    // The numbers are positions in FBound. Activate and UpdateControls list names and buttons in
    // this same order (create, edit, accept, cancel, clear), so all of them have to change
    // together.
    CreateBtn = bound("CreateBtn", 0);
    EditBtn = bound("EditBtn", 1);
    AcceptBtn = bound("AcceptBtn", 2);
    CancelBtn = bound("CancelBtn", 3);
    ClearBtn = bound("ClearBtn", 4);

    // ---- the items in their order ------------------------------------------------------------
    QToolBar* bar = ToolBar();
    bar->addAction(CreateBtn);
    bar->addAction(EditBtn);
    bar->addSeparator();
    // Buttons of different kinds lie side by side. As SetKind shows one kind at a time and hidden
    // items take no room, they appear as a single group at the same place.
    for (QAction* a : {A_GrfEditLineBasicMode, A_GrfEditLineCutMode, A_GrfEditLineEraseMode, A_GrfEditLinePaintMode,
                       A_GrfEditLineEquidistantMode, A_GrfEditAreaBasicMode, A_GrfEditLineSplitMode,
                       A_GrfEditAreaCutMode, A_GrfEditAreaEquidistantMode, A_GrfEditAreaSplitMode,
                       A_GrfEditPointBasicMode, A_GrfEditPointAltermode, A_GrfEditTextBasicMode,
                       A_GrfEditTextAlterMode, A_GrfEditArcBasicMode, A_GrfEditArc3pointsMode,
                       A_GrfEditEllipseBasicMode, A_GrfEditEllipse3pointsMode})
        bar->addAction(a);
    bar->addSeparator();
    for (QAction* a : {A_GrfEditLineNew, A_GrfEditAreaNew, A_GrfEditLineNext, A_GrfEditAreaNext, A_GrfEditLineSpin,
                       A_GrfEditAreaSpin, actGrfEditLineCombine, A_GrfEditLineClearLast, A_GrfEditAreaClearLast,
                       A_GrfEditArcLockAxes, A_GrfEditArcUnlockAxes, A_GrfEditEllipseLockAxes,
                       A_GrfEditEllipseUnlockAxes, A_GrfEditLineReduce, A_GrfEditAreaReduce, A_GrfEditLineGoToFirst,
                       A_GrfEditLineGoToLast, A_GrfEditAreaUnion, A_GrfEditAreaDifference})
        bar->addAction(a);
    bar->addSeparator();
    bar->addAction(A_GrfEditDimParallel);
    bar->addAction(A_GrfEditDimSkew);
    bar->addSeparator();
    bar->addAction(A_GrfEditDimUp);
    bar->addAction(A_GrfEditDimDown);
    bar->addSeparator();
    bar->addAction(A_GrfEditDimLeft);
    bar->addAction(A_GrfEditDimCenter);
    bar->addAction(A_GrfEditDimRight);
    bar->addSeparator();
    bar->addAction(A_GrfEditDimSwap);
    bar->addSeparator();
    bar->addAction(A_GrfEditPictureBasicMode);
    bar->addAction(A_GrfEditPictureMatchMode);
    bar->addSeparator();
    for (QAction* a : {A_GrfEditGroupCreation, A_GrfEditGroupEditation, A_GrfEditGroupTransformation,
                       A_GrfEditGroupDuplicate, A_GrfEditGroupConvert, A_GrfEditGroupClip, A_GrfEditGroupAttributes,
                       A_GrfEditGroupDoGroup, A_GrfEditGroupUngroup, actGrfEditUpdateByStn})
        bar->addAction(a);
    bar->addSeparator();
    for (QAction* a : {A_GrfEditGroupBringToTop, A_GrfEditGroupBringToUp, A_GrfEditGroupBringToDown,
                       A_GrfEditGroupBringToBottom})
        bar->addAction(a);
    bar->addSeparator();

    // The parameters.
    TextLbl = AddWidget(new QLabel(bar), "TextLbl");
    TextEdi = AddWidget(new TcrEdit(bar), "TextEdi");
    TextEdi->setFixedWidth(160);
    SetHint(TextEdi, QStringLiteral("Text kóty: # je naměřená hodnota, $ zkratka jednotek"));
    // editingFinished also comes when the edit merely loses the focus. The comparison with the
    // text last shown keeps an untouched text from being written to the mode again.
    connect(TextEdi, &QLineEdit::editingFinished, this, [this] {
        if (TextEdi->text() != TextEdi->property(ShownProperty).toString())
            TextEdiAcceptText(TextEdi->text());
    });
    // Builds a label, an edit and a unit for each of the six values; arrays count from 0, object
    // names from 1, so index 0 is K1Edi. The first four each follow a separator. Captions, limits
    // and units are still empty here and come from SpinSpecs with the kind.
    for (int k = 0; k < 6; ++k) {
        if (k < 4)
            bar->addSeparator();
        // The aspect lock stands behind the fourth edit, next to width, height and their
        // percentages, which are the values it concerns.
        if (k == 4) {
            bar->addAction(A_GrfEditLockAspect);
            bar->addSeparator();
        }
        const QByteArray n = QByteArray::number(k + 1);
        KLbl[size_t(k)] = AddWidget(new QLabel(bar), QByteArray("K" + n + "Lbl").constData());
        auto* edit = AddWidget(new TcrSpinEdit(bar), QByteArray("K" + n + "Edi").constData());
        KEdi[size_t(k)] = edit;
        edit->SetNumberType(ntFloat);
        edit->SetAllowUserInput(true);
        edit->setFixedWidth(80);
        edit->SetValue(0.0);
        KUni[size_t(k)] = AddWidget(new QLabel(bar), QByteArray("K" + n + "Uni").constData());
        // The index is captured by value, as the loop variable is gone when the value is
        // confirmed. FCommits is the same table that eventFilter hands to CommitOnEnter.
        CommitWhenConfirmed(this, edit, [this, k](double Value) { KEdiValueChange(k, Value); }, FCommits);
        if (k >= 4)
            bar->addSeparator();
    }

    // The construction of lines and areas.
    const QString angleHint =
        QStringLiteral("Úhel tvořeného bodu a poslední čáry je celý násobek zadaného úhlu (0 - neomezeně)");
    const QString radiusHint = QStringLiteral("Vzdálenost tvořeného bodu od posledního bodu (0 - neomezeně)");
    // The leading 0 stands for no restriction and keeps its place: ListAccept inserts typed values
    // behind it and never removes it.
    const QStringList angles = {QStringLiteral("0"),  QStringLiteral("90"), QStringLiteral("60"),
                                QStringLiteral("45"), QStringLiteral("30"), QStringLiteral("15")};
    LineAngleCaption = AddWidget(new QLabel(QStringLiteral("Úhel "), bar), "LineAngleCaption");
    LineAngleEdi = AddListEdit("LineAngleEdi", angleHint, angles, &TtbGrfEdit::LineAngleEdiAcceptText);
    LineAngleUnit = AddWidget(new QLabel(QStringLiteral(" °  "), bar), "LineAngleUnit");
    LineRadiusCaption = AddWidget(new QLabel(QStringLiteral("Vzdálenost"), bar), "LineRadiusCaption");
    LineRadiusEdi =
        AddListEdit("LineRadiusEdi", radiusHint, {QStringLiteral("0")}, &TtbGrfEdit::LineRadiusEdiAcceptText);
    LineRadiusUnit = AddWidget(new QLabel(QStringLiteral(" m"), bar), "LineRadiusUnit");
    bar->addSeparator();
    AreaAngleCaption = AddWidget(new QLabel(QStringLiteral("Úhel"), bar), "AreaAngleCaption");
    AreaAngleEdi = AddListEdit("AreaAngleEdi", angleHint, angles, &TtbGrfEdit::AreaAngleEdiAcceptText);
    AreaAngleUnit = AddWidget(new QLabel(QStringLiteral(" ° "), bar), "AreaAngleUnit");
    AreaRadiusCaption = AddWidget(new QLabel(QStringLiteral("Vzdálenost"), bar), "AreaRadiusCaption");
    AreaRadiusEdi =
        AddListEdit("AreaRadiusEdi", radiusHint, {QStringLiteral("0")}, &TtbGrfEdit::AreaRadiusEdiAcceptText);
    AreaRadiusUnit = AddWidget(new QLabel(QStringLiteral(" m"), bar), "AreaRadiusUnit");
    bar->addSeparator();
    bar->addAction(ClearBtn);

    // The information sub-menu.
    InfoMenu = new QMenu(bar);
    InfoMenu->setObjectName(QStringLiteral("InfoMenu"));
    // The entries start without text and hidden. A_GrfEditShowInfoExecute fills them when the menu
    // is about to open, so the measures shown are those of that moment, and the same entries are
    // reused for each kind.
    for (size_t i = 0; i < tbiI.size(); ++i) {
        tbiI[i] = InfoMenu->addAction(QString());
        tbiI[i]->setObjectName(QStringLiteral("tbiI%1").arg(i + 1));
        tbiI[i]->setVisible(false);
    }
    InfoMenu->addSeparator();
    QMenu* sizes = InfoMenu->addMenu(QStringLiteral("Zobrazit rozměry"));
    sizes->setObjectName(QStringLiteral("ShowSize"));
    const std::array<const char*, 4> sizeCaptions = {"nezobrazovat", "malé", "střední", "velké"};
    // The position of an entry is passed to ShowSizeClick and cast there to TShowSize, so the
    // captions have to follow the order of that enumeration.
    for (size_t i = 0; i < ShowSize.size(); ++i) {
        ShowSize[i] = sizes->addAction(QString::fromUtf8(sizeCaptions[i]));
        ShowSize[i]->setObjectName(QStringLiteral("ShowSize%1").arg(i));
        ShowSize[i]->setProperty(TagProperty, int(i));
        ShowSize[i]->setCheckable(i > 0);
        connect(ShowSize[i], &QAction::triggered, this, [this, i] { ShowSizeClick(int(i)); });
    }
    A_GrfEditShowInfo->setMenu(InfoMenu);
    connect(InfoMenu, &QMenu::aboutToShow, this, [this] { A_GrfEditShowInfoExecute(); });
    // The tool button exists only once the action is on the bar, so the look-up of its widget has
    // to come after this line. With the pop-up mode set below, the button's face triggers the
    // action and its arrow opens the menu; either way the information is computed anew.
    bar->addAction(A_GrfEditShowInfo);
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(A_GrfEditShowInfo)))
        button->setPopupMode(QToolButton::MenuButtonPopup);
    bar->addAction(A_GrfDrawObject);
    bar->addSeparator();
    bar->addAction(AcceptBtn);
    bar->addAction(CancelBtn);

    // The bar's pop-up menu.
    TBXPopupMenu()->addSeparator();
    // Checked from the start, which matches the default that LoadConfiguration uses when nothing
    // has been saved.
    PrecisionMnu = TBXPopupMenu()->addAction(QStringLiteral("Přesné zadání"));
    PrecisionMnu->setObjectName(QStringLiteral("PrecisionMnu"));
    SetHint(PrecisionMnu, QStringLiteral("Umožní zadávat rozměry přímo z klávesnice"));
    PrecisionMnu->setCheckable(true);
    PrecisionMnu->setChecked(true);
    // The menu checks the item itself before this runs: the handler inverts
    // the check, so it is set back first.
    connect(PrecisionMnu, &QAction::triggered, this, [this] {
        PrecisionMnu->setChecked(!PrecisionMnu->isChecked());
        PrecisionMnuClick();
    });

    // Nothing shows until the first refresh lays the bar out.
    for (auto it = FItems.cbegin(); it != FItems.cend(); ++it)
        it.value()->setVisible(false);
}

TtbGrfEdit::~TtbGrfEdit() = default;

// Builds one of the four editable lists for the angle step and the segment length. Accept is the
// member function that takes over a text; it returns false to refuse it, and the box then goes
// back to the text last shown or accepted, kept in ShownProperty.
QComboBox* TtbGrfEdit::AddListEdit(const char* Name, const QString& Hint, const QStringList& Items,
                                   bool (TtbGrfEdit::*Accept)(const QString&))
{
    auto* edit = AddWidget(new QComboBox(ToolBar()), Name);
    edit->setEditable(true);
    // The list changes only as the handlers say.
    edit->setInsertPolicy(QComboBox::NoInsert);
    edit->addItems(Items);
    edit->setFixedWidth(ListEditWidth);
    SetHint(edit, Hint);
    edit->setEnabled(false);
    const auto commit = [this, edit, Accept] {
        const QString text = edit->currentText();
        if (!(this->*Accept)(text))
            edit->setEditText(edit->property(ShownProperty).toString());
    };
    // Registered for the box and again for its inner line edit, so that Enter is noticed at
    // whichever of the two objects the event reaches.
    FCommits.insert(edit, commit);
    edit->installEventFilter(this);
    if (edit->lineEdit()) {
        FCommits.insert(edit->lineEdit(), commit);
        edit->lineEdit()->installEventFilter(this);
    }
    // An entry chosen from the list.
    connect(edit, &QComboBox::activated, this, [this, edit, Accept](int Index) {
        // The result can be ignored here: the entries are the built-in numbers and values accepted
        // earlier, none of which is negative. An index below 0 means that nothing was chosen.
        if (Index >= 0)
            (this->*Accept)(edit->itemText(Index));
    });
    return edit;
}

// Sees the events of the edits that have the bar as their filter. CommitOnEnter is tried on every
// one; only for a list edit, or the line edit whose parent it is, does a commit end the event
// here. After a commit in a spin edit the event still goes on to the base class.
bool TtbGrfEdit::eventFilter(QObject* Watched, QEvent* e)
{
    // A list edit's own Enter would choose an entry as well.
    if (CommitOnEnter(FCommits, Watched, e) &&
        (qobject_cast<QComboBox*>(Watched) || qobject_cast<QComboBox*>(Watched->parent())))
        return true;
    return TMapToolBar::eventFilter(Watched, e);
}

// ---- the tool bar -----------------------------------------------------------------------------

void TtbGrfEdit::DoOnCreate()
{
    // The text box is made here, after the base class has run, and put next to TextEdi by hand,
    // since the constructor's items are already in place. Its button opens a dialog, while each
    // change of its text goes straight to TextCmbButtonChange.
    TMapToolBar::DoOnCreate();
    QToolBar* bar = ToolBar();
    TextCmb = new TcrComboEdit(bar);
    TextCmb->setObjectName(QStringLiteral("TextCmb"));
    TextCmb->setFrame(false);
    TextCmb->setProperty(TagProperty, 0);
    TextCmb->OnButtonClick = [this](QObject*) { TextCmbButtonClick(); };
    connect(TextCmb, &QLineEdit::textChanged, this, [this] { TextCmbButtonChange(); });
    // Right after TextEdi.
    const QList<QAction*> items = bar->actions();
    // The box goes in front of the item that follows TextEdi. If TextEdi is not found or is the
    // last item, before stays null and insertAction appends the box at the end.
    const int at = int(items.indexOf(FItems.value(TextEdi)));
    QAction* before = at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
    auto* item = new QWidgetAction(bar);
    item->setDefaultWidget(TextCmb);
    item->setObjectName(QStringLiteral("TextCmbItem"));
    bar->insertAction(before, item);
    item->setVisible(false);
    // Entered by hand because this item did not come through AddWidget; without the entry Show
    // could neither display nor hide the box.
    FItems.insert(TextCmb, item);
    // Comes last, as RefreshCfg sizes TextCmb and needs it to exist.
    RefreshCfg();
}

void TtbGrfEdit::SetProperties()
{
    TMapToolBar::SetProperties();
    ToolBar()->setWindowTitle(QStringLiteral("Grafická tvorba/editace"));
    SetDockPlaces(int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
    SetCurrentDock(int(dkpBottom));
    FDockPos = 0;
    FDockRow = 0;
    ImageIndex = Image;
    DefaultVisible = false;
    // The same modes as in IsEditMode: the consecutive range and omSelectArea.
    TOperatingModeTypes modes;
    for (int m = omEditPoint; m <= omEditGroup; ++m)
        modes.Include(TOperatingModeType(m));
    modes.Include(omSelectArea);
    DependentModes = modes;
    SetShrinkable(true);
}

// Reads the settings after those of the base class; without a storage the present values stay.
// Missing entries give precise input and joining of elements switched on, 0.1 m² as the largest
// change of an area and 0.01 m as that of a line.
void TtbGrfEdit::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    // setChecked does not emit triggered, so PrecisionMnuClick does not run here; that is why the
    // layout is marked as outdated explicitly at the end.
    PrecisionMnu->setChecked(Cfg->ReadBoolean(Section, PrecisionKey, true));
    FElementsConstruct = Cfg->ReadBoolean(Section, ElementsConstructKey, true);
    FAreaMaxResize = Cfg->ReadFloat(Section, AreaMaxResizeKey, 0.1);
    FLineMaxResize = Cfg->ReadFloat(Section, LineMaxResizeKey, 0.01);
    // The layout follows the precise input read.
    FKind = 0;
}

// Writes the same four keys that LoadConfiguration reads, with the same types, so a new setting
// needs a line in both.
void TtbGrfEdit::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TMapToolBar::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, PrecisionKey, PrecisionMnu->isChecked());
    Cfg->WriteBoolean(Section, ElementsConstructKey, FElementsConstruct);
    Cfg->WriteFloat(Section, AreaMaxResizeKey, FAreaMaxResize);
    Cfg->WriteFloat(Section, LineMaxResizeKey, FLineMaxResize);
}

// Ties the five command buttons to the application's actions and takes over their text, icon and
// hint. This cannot happen in the constructor, where the buttons are created only with their
// names.
void TtbGrfEdit::Activate()
{
    TMapToolBar::Activate();
    const std::array<QString, 5> names = {DbActionName(dbaCreate), DbActionName(dbaGrfEdit),
                                          QStringLiteral("A_AcceptMode"), QStringLiteral("A_CancelMode"),
                                          QStringLiteral("A_ClearMode")};
    const std::array<QAction*, 5> items = {CreateBtn, EditBtn, AcceptBtn, CancelBtn, ClearBtn};
    for (size_t k = 0; k < items.size(); ++k) {
        FBound[k] = AppAction(names[k]);
        // A command that the application does not have leaves its entry null: the button keeps its
        // bare name, a click does nothing, and UpdateControls leaves it disabled.
        if (!FBound[k])
            continue;
        items[k]->setText(FBound[k]->text());
        items[k]->setIcon(FBound[k]->icon());
        SetHint(items[k], FBound[k]->toolTip());
        items[k]->setProperty("ImageIndex", FBound[k]->property("ImageIndex"));
    }
    // Comes after the loop, because these two hints replace the general ones just copied from the
    // application's actions.
    SetHint(AcceptBtn, QStringLiteral("Ukončit tvorbu/editaci a uložit objekt"));
    SetHint(ClearBtn, QStringLiteral("Vymazat zadání"));
}

// With the tag back at 0 the next refresh of a text selects the whole text, so that typing
// replaces it. That refresh sets the tag to 1, and later ones leave the selection alone.
void TtbGrfEdit::ActivateDependentMode()
{
    TMapToolBar::ActivateDependentMode();
    if (FKind == kText)
        TextCmb->setProperty(TagProperty, 0);
}

void TtbGrfEdit::RefreshCfg()
{
    TMapToolBar::RefreshCfg();
    const int s = CurrentControlSize;
    // The control size is a percentage. At 100 the box measures 160 by 19 with an 8 point font, at
    // 150 it is 240 by 28 with 12 points, the integer division dropping the rest. The lower bound
    // of 1 keeps the font size positive for very small percentages.
    TextCmb->setFixedSize(s * 160 / 100, s * 19 / 100);
    QFont font = TextCmb->font();
    font.setPointSize(std::max(1, s * 8 / 100));
    TextCmb->setFont(font);
}

// Lists the buttons that belong to exactly one kind; an unknown kind gives an empty list. Buttons
// shared by several kinds must stay out: SetKind walks through all the kinds in turn, so a shared
// button would be hidden again by the later kind that also lists it.
QList<QAction*> TtbGrfEdit::KindActions(uint8_t Kind) const
{
    switch (Kind) {
    case kPoint: return {A_GrfEditPointBasicMode, A_GrfEditPointAltermode};
    case kLine:
        return {A_GrfEditLineBasicMode, A_GrfEditLineCutMode,   A_GrfEditLineEraseMode, A_GrfEditLinePaintMode,
                A_GrfEditLineEquidistantMode, A_GrfEditLineSplitMode, A_GrfEditLineNew,   A_GrfEditLineNext,
                A_GrfEditLineSpin, actGrfEditLineCombine, A_GrfEditLineClearLast, A_GrfEditLineReduce,
                A_GrfEditLineGoToFirst, A_GrfEditLineGoToLast};
    case kArea:
        return {A_GrfEditAreaBasicMode, A_GrfEditAreaCutMode, A_GrfEditAreaEquidistantMode, A_GrfEditAreaSplitMode,
                A_GrfEditAreaNew,       A_GrfEditAreaNext,    A_GrfEditAreaSpin,            A_GrfEditAreaClearLast,
                A_GrfEditAreaReduce,    A_GrfEditAreaUnion,   A_GrfEditAreaDifference};
    case kText: return {A_GrfEditTextBasicMode, A_GrfEditTextAlterMode};
    case kEllipse:
        return {A_GrfEditEllipseBasicMode, A_GrfEditEllipse3pointsMode, A_GrfEditEllipseLockAxes,
                A_GrfEditEllipseUnlockAxes};
    case kDimension:
        return {A_GrfEditDimParallel, A_GrfEditDimSkew,   A_GrfEditDimUp,    A_GrfEditDimDown,
                A_GrfEditDimLeft,     A_GrfEditDimCenter, A_GrfEditDimRight, A_GrfEditDimSwap};
    case kPicture: return {A_GrfEditPictureBasicMode, A_GrfEditPictureMatchMode};
    case kGroup:
        return {A_GrfEditGroupCreation,   A_GrfEditGroupEditation,  A_GrfEditGroupTransformation,
                A_GrfEditGroupDuplicate,  A_GrfEditGroupConvert,    A_GrfEditGroupClip,
                A_GrfEditGroupAttributes, A_GrfEditGroupDoGroup,    A_GrfEditGroupUngroup,
                A_GrfEditGroupBringToTop, A_GrfEditGroupBringToUp,  A_GrfEditGroupBringToDown,
                A_GrfEditGroupBringToBottom};
    case kArc:
        return {A_GrfEditArcBasicMode, A_GrfEditArc3pointsMode, A_GrfEditArcLockAxes, A_GrfEditArcUnlockAxes};
    default: return {};
    }
}

// Lays the bar out for a kind: what shows, and with which captions, limits and units. It does
// nothing when the kind is unchanged, so a caller that needs a fresh layout sets FKind to 0 first.
// Everything specific to a kind is left disabled here; UpdateKind enables it afterwards.
void TtbGrfEdit::SetKind(uint8_t Kind)
{
    if (Kind == FKind)
        return;
    FKind = Kind;
    QToolBar* bar = ToolBar();
    // Painting is held back while dozens of items change, so the bar is redrawn once and not item
    // by item. The guard below restores the former state on leaving.
    const bool wasUpdating = bar->updatesEnabled();
    bar->setUpdatesEnabled(false);
    // Changing the limits or the number type of an edit may change its value, which must not reach
    // the mode as input. The former flag is restored, not simply cleared, so a layout made during
    // a refresh would not end that refresh's protection.
    const bool wasUpdated = Updated;
    Updated = true;
    const auto restore = qScopeGuard([this, bar, wasUpdating, wasUpdated] {
        Updated = wasUpdated;
        bar->setUpdatesEnabled(wasUpdating);
    });
    // The label is shared: texts and pictures use it with TextCmb, dimensions with TextEdi.
    Show(TextLbl, Kind == kText || Kind == kDimension || Kind == kPicture);
    Show(TextEdi, Kind == kDimension);
    Show(TextCmb, Kind == kText || Kind == kPicture);
    // With precise input off, neither the six spin edits nor the angle and length lists show for
    // any kind; the buttons are not affected.
    const bool p = PrecisionMnu->isChecked();
    for (int k = 0; k < 6; ++k) {
        const bool visible = p && KVisibleFor(k, Kind);
        Show(KLbl[size_t(k)], visible);
        Show(KEdi[size_t(k)], visible);
        Show(KUni[size_t(k)], visible);
    }
    A_GrfEditShowInfo->setVisible(Kind == kLine || Kind == kArea || Kind == kEllipse || Kind == kArc);
    A_GrfEditShowInfo->setEnabled(false);
    A_GrfEditLockAspect->setVisible(Kind == kPoint || Kind == kPicture);
    A_GrfEditLockAspect->setEnabled(false);
    // Relies on the kinds being consecutive numbers with kPoint first and kArc last. One pass
    // hides the buttons of the former kind and shows those of the new one.
    for (uint8_t k = kPoint; k <= kArc; ++k)
        for (QAction* a : KindActions(k)) {
            a->setVisible(k == Kind);
            a->setEnabled(false);
        }
    actGrfEditUpdateByStn->setVisible(Kind == kPoint || Kind == kLine);
    actGrfEditUpdateByStn->setEnabled(false);
    for (QWidget* w : std::initializer_list<QWidget*>{LineAngleCaption, LineAngleEdi, LineAngleUnit,
                                                      LineRadiusCaption, LineRadiusEdi, LineRadiusUnit})
        Show(w, Kind == kLine && p);
    for (QWidget* w : std::initializer_list<QWidget*>{AreaAngleCaption, AreaAngleEdi, AreaAngleUnit,
                                                      AreaRadiusCaption, AreaRadiusEdi, AreaRadiusUnit})
        Show(w, Kind == kArea && p);
    for (QComboBox* c : {LineAngleEdi, LineRadiusEdi, AreaAngleEdi, AreaRadiusEdi})
        c->setEnabled(false);
    // Applies the rows of the kind; an arc takes the six rows of the ellipse. Kinds without a row,
    // such as line, area and group, leave the edits as they were, which does no harm because
    // KVisibleFor does not show them there.
    for (const TSpinSpec& s : SpinSpecs) {
        if (s.Kind != Kind && !(s.Kind == kEllipse && Kind == kArc))
            continue;
        TcrSpinEdit* edit = KEdi[size_t(s.Edit)];
        KLbl[size_t(s.Edit)]->setText(QString::fromUtf8(s.Caption));
        SetHint(edit, QString::fromUtf8(s.Hint));
        edit->SetNumberType(s.Integer ? ntInteger : ntFloat);
        edit->SetMinValue(s.Min);
        edit->SetMaxValue(s.Max);
        if (s.Decimals >= 0)
            edit->SetDecimal(s.Decimals);
        edit->SetIncrement(s.Step);
        KUni[size_t(s.Edit)]->setText(QString::fromUtf8(s.Unit));
    }
    if (Kind == kText || Kind == kDimension)
        TextLbl->setText(QStringLiteral("Text"));
    else if (Kind == kPicture)
        TextLbl->setText(QStringLiteral("soubor"));
    // Only a text may be typed into the box. For a picture it shows the file name, which is chosen
    // in the dialog behind its button.
    TextCmb->SetAllowUserInput(Kind == kText);
}

// ---- the refresh -------------------------------------------------------------------------------

void TtbGrfEdit::UpdateControls()
{
    TMapToolBar::UpdateControls();
    const IMapOMDPtr omd = Omd();
    // Without a dispatcher the mode counts as omNone, which is no edit mode, so accept, cancel and
    // clear stay disabled.
    const TOperatingModeType active = omd ? omd->ActiveMode() : omNone;
    const bool editActive = IsEditMode(active);
    const std::array<QAction*, 5> items = {CreateBtn, EditBtn, AcceptBtn, CancelBtn, ClearBtn};
    for (size_t k = 0; k < items.size(); ++k) {
        const bool on = FBound[k] && FBound[k]->isEnabled();
        // Creation and editing follow their commands; the others also the
        // active mode.
        items[k]->setEnabled(k < 2 ? on : on && editActive);
    }

    // The bar is usable only with an active map window and outside the asProcess state; the
    // running modes and the presence of an edit mode can narrow this further below.
    bool usable = HasActiveMapWindow() && !IsAppState(asProcess);
    if (usable && omd) {
        // Looks at all running modes, not only the one on top. Printing alone is a working mode
        // without editing, so the bar is not usable; printing with a line edit running as well
        // counts as editing and is. With no working mode at all this test does not hold the bar
        // back.
        const TOperatingModeTypes running = omd->RunningModes();
        bool working = false;
        bool editing = false;
        for (unsigned m = 0; m < OperatingModeTypeCount; ++m) {
            const auto type = TOperatingModeType(m);
            if (!running.Contains(type))
                continue;
            working = working || WorkingModes().Contains(type);
            editing = editing || IsEditMode(type) || type == omCreateByStn;
        }
        usable = !working || editing;
    }
    // The edit mode that runs, on top or below view modes.
    TOperatingModeType mode = active;
    // Walks down from the active mode to the nearest edit mode and stops at omNone when there is
    // none. An edit that a view mode covers is found this way too.
    while (omd && mode != omNone && !IsEditMode(mode))
        mode = omd->GetPreviousMode(mode);
    // FRunningOp holds the mode, and FRunningMode points to the edit interface of the same object,
    // so the two have to be set together. If the mode passes IsEditMode but lacks that interface,
    // both end up null and Running finds nothing.
    FRunningOp = omd && mode != omNone ? omd->GetRunningMode(mode) : nullptr;
    FRunningMode = dynamic_cast<IOMEdit*>(FRunningOp.get());
    if (!FRunningMode)
        FRunningOp.reset();
    usable = usable && FRunningMode;
    // False when the edit mode runs below another one. Its values are then still shown, but most
    // controls are disabled until it is on top again.
    const bool onTop = FRunningOp && active == FRunningOp->GetModeType();
    FUsable = usable;
    FOnTop = onTop;

    // The kind comes from the edited object. A mode without an object keeps the layout shown, and
    // with no edit mode the layer's active kind counts, provided that a file is active. When none
    // of these applies it is a point.
    uint8_t kind = kPoint;
    const IGrfObjectPtr obj = FRunningMode ? FRunningMode->GetGrfObject() : nullptr;
    if (FRunningMode)
        kind = obj ? obj->GetIdt().Kind : FKind;
    else if (const ILayerGRFPtr grf = GrfLayer(); grf && grf->IsActiveFile())
        if (const auto cfg = LayerCfg())
            kind = cfg->GetActiveKind();

    A_GrfDrawObject->setVisible(true);
    A_GrfDrawObject->setEnabled(usable && onTop);
    ShowDrawEditedObject(A_GrfDrawObject);

    // The layout follows the kind only while the edit mode is on top, or when FKind was set to 0.
    // So an edit covered by a view mode, or the end of editing, leaves the bar as it is and does
    // not make it jump.
    if (FKind == 0 || onTop)
        SetKind(kind);
    A_GrfEditShowInfo->setEnabled(usable);

    // Ctrl+Space and Backspace are given again below, to one action each.
    for (QAction* a :
         {A_GrfEditPointBasicMode, A_GrfEditPointAltermode, A_GrfEditLineBasicMode, A_GrfEditLineCutMode,
          A_GrfEditLineEraseMode, A_GrfEditLinePaintMode, A_GrfEditLineEquidistantMode, A_GrfEditLineSplitMode,
          A_GrfEditAreaBasicMode, A_GrfEditAreaCutMode, A_GrfEditAreaEquidistantMode, A_GrfEditAreaSplitMode,
          A_GrfEditTextBasicMode, A_GrfEditTextAlterMode, A_GrfEditArcBasicMode, A_GrfEditArc3pointsMode,
          A_GrfEditEllipseBasicMode, A_GrfEditEllipse3pointsMode, A_GrfEditPictureBasicMode,
          A_GrfEditPictureMatchMode, A_GrfEditLineClearLast, A_GrfEditAreaClearLast, A_GrfEditLineGoToFirst,
          A_GrfEditLineGoToLast})
        a->setShortcut(QKeySequence());

    // While the group mode is on top its Ctrl+T and Ctrl+D are its own.
    for (QAction* a : KindActions(kGroup))
        a->setProperty(KeyPriorityProperty, usable && onTop && FKind == kGroup);

    // From here the controls are written from the mode. Without the flag, setting a value or a
    // text would come back through the change handlers and be written to the mode again. The guard
    // clears it on every way out.
    Updated = true;
    const auto reset = qScopeGuard([this] { Updated = false; });
    UpdateKind(usable, onTop);
}

void TtbGrfEdit::SetEdit(int Index, bool Enabled, double Value)
{
    TcrSpinEdit* edit = KEdi[size_t(Index)];
    edit->setEnabled(Enabled);
    // The one being typed into keeps the user's text.
    if (!edit->hasFocus()) {
        // The property takes the value as the edit reports it after SetValue, not the argument.
        // UpdateKind reads it back for a point that has no definition.
        edit->SetValue(Value);
        edit->setProperty(ShownProperty, edit->AsDouble());
    }
}

// Counterpart of SetEdit for the lists, with the same rule that a focused box keeps what the user
// is typing. The text stored in the property is what AddListEdit's commit puts back when an entry
// is refused.
void TtbGrfEdit::SetList(QComboBox* Edit, bool Enabled, const QString& Text)
{
    Edit->setEnabled(Enabled);
    if (!Edit->hasFocus()) {
        Edit->setEditText(Text);
        Edit->setProperty(ShownProperty, Text);
    }
}

// Fills the controls of the current kind; u says that the bar is usable, t that the edit mode is
// on top. What changes the object mostly needs both, while checks and images often need u alone,
// so that a covered edit still shows its state. All six spin edits and the four lists are cleared
// first, and the branch of the kind then sets its own.
void TtbGrfEdit::UpdateKind(bool u, bool t)
{
    const bool e = u && t;
    // The position in the list must equal the value of the sub-mode, as Checked is that value, or
    // -1 without a mode. SkipShortcutAt is the position of the split button, or -1 for kinds
    // without one. Ctrl+Space thus cycles through the others: with split at 5, position 4 leads to
    // (4 + 1) % 5 = 0, the basic sub-mode; with two buttons and no split, 1 leads back to 0.
    const auto subModes = [e](const QList<QAction*>& Actions, int Checked, int SkipShortcutAt) {
        for (int i = 0; i < Actions.size(); ++i) {
            Actions[i]->setChecked(e && i == Checked);
            Actions[i]->setEnabled(e);
        }
        // The sub-mode after the checked one takes Ctrl+Space; none from the
        // split sub-mode.
        if (e && Checked >= 0 && Checked != SkipShortcutAt)
            Actions[(Checked + 1) % (SkipShortcutAt >= 0 ? SkipShortcutAt : int(Actions.size()))]->setShortcut(
                QKeySequence(Qt::CTRL | Qt::Key_Space));
    };
    // Has to be read before the loop below, because SetEdit with 0 overwrites the same property.
    std::array<double, 6> before{};
    for (size_t k = 0; k < before.size(); ++k)
        before[k] = KEdi[k]->property(ShownProperty).toDouble();
    // Without a mode the edits show zeros, the lists "-", the boxes nothing.
    for (int k = 0; k < 6; ++k)
        SetEdit(k, false, 0);
    for (QComboBox* c : {LineAngleEdi, LineRadiusEdi, AreaAngleEdi, AreaRadiusEdi})
        SetList(c, false, QStringLiteral("-"));
    const IGrfObjectPtr obj = FRunningMode ? FRunningMode->GetGrfObject() : nullptr;
    // Updating from the street network is offered only if the object's level permits
    // dbaCreateByStn. Without an object, a layer or its application interface the answer is false.
    const auto byStn = [this, obj] {
        const ILayerGRFPtr grf = GrfLayer();
        const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
        return app && obj && app->GetLevel(obj->GetIdt().Level).PermitActions.Contains(dbaCreateByStn);
    };

    switch (FKind) {
    case kPoint: {
        auto* m = Running<IOMEditPoint>();
        const bool sizing = m && m->GetAllowSizing();
        subModes({A_GrfEditPointBasicMode, A_GrfEditPointAltermode}, m ? int(m->GetMode()) : -1, -1);
        // The definition is taken anew on each refresh, drawn with the mode's settings if it has
        // any and with default ones otherwise. It is kept in a member because KEdiValueChange
        // divides a typed width or height by its extent.
        FPointDef.reset();
        if (auto* edit = dynamic_cast<TOMEdit*>(FRunningOp.get()); m && obj)
            if (auto* p = dynamic_cast<IObjPoint*>(obj.get()))
                FPointDef = p->Def(edit ? edit->GetDrawCfg() : TGrfDrawCfg());
        // The lock needs only u, not e, so it can be switched while another mode covers the edit;
        // the sizes themselves are closed then.
        A_GrfEditLockAspect->setEnabled(u && sizing);
        SetItemImage(A_GrfEditLockAspect, u && m && m->GetLockAspect() ? LockedImage : UnlockedImage);
        if (m && obj) {
            const auto [decimals, unit] = UnitLook(TMapUnit(obj->GetAttributeByKind(akPointUnit).toInt()));
            // Indexes 0 and 2 are the width and the height. Their decimals have to be set before
            // the values below, and replace the two decimals and metres given by SpinSpecs.
            for (int k : {0, 2}) {
                KEdi[size_t(k)]->SetDecimal(decimals);
                KUni[size_t(k)]->setText(unit);
            }
        }
        // The extents reach from the point's origin to either side, so their sum is the unscaled
        // size. The width goes with YZoom and the height with XZoom: a width of 2 with a YZoom of
        // 1.5 shows 3 in the first edit and 150 % in the second. KEdiValueChange uses the same
        // pairing in reverse.
        const double width = FPointDef ? FPointDef->GetLeft() + FPointDef->GetRight() : 0;
        const double height = FPointDef ? FPointDef->GetTop() + FPointDef->GetBottom() : 0;
        // With a mode but no definition the width and height stay as the
        // bar last showed them: a value typed then is shown back.
        const auto shown = [&before, m](int K) { return m ? before[size_t(K)] : 0.0; };
        SetEdit(0, e && sizing, m && FPointDef ? width * m->GetYZoom() : shown(0));
        SetEdit(1, e && sizing, m ? m->GetYZoom() * 100 : 100);
        SetEdit(2, e && sizing, m && FPointDef ? height * m->GetXZoom() : shown(2));
        SetEdit(3, e && sizing, m ? m->GetXZoom() * 100 : 0);
        SetEdit(4, e, m ? m->GetRotation() * RadToDeg : 0);
        SetEdit(5, e && sizing, m ? m->GetSkew() * 100 : 0);
        actGrfEditUpdateByStn->setEnabled(e && byStn());
        break;
    }
    case kLine: {
        auto* m = Running<IOMEditLine>();
        const int mode = m ? int(m->GetMode()) : -1;
        const QList<QAction*> modes = {A_GrfEditLineBasicMode, A_GrfEditLineCutMode,
                                       A_GrfEditLineEraseMode, A_GrfEditLinePaintMode,
                                       A_GrfEditLineEquidistantMode, A_GrfEditLineSplitMode};
        subModes(modes, mode, elmSplit);
        const bool split = m && FRunningMode->GetAllowSplit();
        // Has to follow subModes, which enabled the split button along with the others. It shows
        // only when the mode allows splitting, whatever SetKind decided for the kind.
        A_GrfEditLineSplitMode->setVisible(u && split);
        A_GrfEditLineSplitMode->setEnabled(e && split);
        if (m) {
            // The angle step applies to points added in the basic sub-mode; the length is open in
            // the equidistant sub-mode as well. In any other sub-mode both show their value but
            // cannot be changed.
            SetList(LineAngleEdi, e && mode == elmBasic, ListText(m->GetCreateAngle() * RadToDeg, 2));
            SetList(LineRadiusEdi, e && (mode == elmBasic || mode == elmEquidistant),
                    ListText(m->GetCreateRadius(), 3));
        }
        // The conditions below keep each command to an element or object that it can work on:
        // reversing needs two points in the selected element, combining needs two elements, and
        // reduction more than two points, since with two there is none between the ends.
        const int all = m ? m->AllPointsCount() : 0;
        const int sel = m ? m->SelectElementPointsCount() : 0;
        const int elements = m ? m->ElementCount() : 0;
        A_GrfEditLineNew->setEnabled(e && all > 0);
        A_GrfEditLineNext->setEnabled(e && all > 0);
        A_GrfEditLineSpin->setEnabled(e && sel > 1);
        actGrfEditLineCombine->setEnabled(e && elements > 1);
        A_GrfEditLineClearLast->setEnabled(e && sel > 0);
        A_GrfEditLineReduce->setEnabled(e && all > 2);
        A_GrfEditLineGoToFirst->setEnabled(e && all > 1);
        A_GrfEditLineGoToLast->setEnabled(e && all > 1);
        // Backspace is given out only while the line mode is on top. UpdateControls took it from
        // both kinds just before, so it never belongs to two actions and is free for others the
        // rest of the time.
        if (e)
            A_GrfEditLineClearLast->setShortcut(QKeySequence(Qt::Key_Backspace));
        actGrfEditUpdateByStn->setEnabled(e && byStn());
        break;
    }
    case kArea: {
        auto* m = Running<IOMEditArea>();
        const int mode = m ? int(m->GetMode()) : -1;
        // Works as for lines, with four sub-modes: the split button is at position 3, so
        // Ctrl+Space cycles through the first three.
        subModes({A_GrfEditAreaBasicMode, A_GrfEditAreaCutMode, A_GrfEditAreaEquidistantMode, A_GrfEditAreaSplitMode},
                 mode, eamSplit);
        const bool split = m && FRunningMode->GetAllowSplit();
        A_GrfEditAreaSplitMode->setVisible(u && split);
        A_GrfEditAreaSplitMode->setEnabled(e && split);
        if (m) {
            SetList(AreaAngleEdi, e && mode == eamBasic, ListText(m->GetCreateAngle() * RadToDeg, 2));
            SetList(AreaRadiusEdi, e && (mode == eamBasic || mode == eamEquidistant),
                    ListText(m->GetCreateRadius(), 3));
        }
        const int all = m ? m->AllPointsCount() : 0;
        const int sel = m ? m->SelectElementPointsCount() : 0;
        const int elements = m ? m->ElementCount() : 0;
        A_GrfEditAreaNew->setEnabled(e && all > 0);
        A_GrfEditAreaNext->setEnabled(e && all > 0);
        A_GrfEditAreaSpin->setEnabled(e && sel > 1);
        A_GrfEditAreaClearLast->setEnabled(e && sel > 0);
        // An area needs at least three corners, so there is a point to spare only from four on.
        A_GrfEditAreaReduce->setEnabled(e && all > 3);
        A_GrfEditAreaUnion->setEnabled(e && elements > 1);
        A_GrfEditAreaDifference->setEnabled(e && elements > 1);
        if (e)
            A_GrfEditAreaClearLast->setShortcut(QKeySequence(Qt::Key_Backspace));
        break;
    }
    case kText: {
        auto* m = Running<IOMEditText>();
        subModes({A_GrfEditTextBasicMode, A_GrfEditTextAlterMode}, m ? int(m->GetMode()) : -1, -1);
        TextCmb->setEnabled(e);
        const QString text = m ? m->GetText() : QString();
        // A text with line breaks cannot be typed over in one line without
        // losing them: the box shows it read-only, the dialog edits it whole.
        FMultiLineText = text.contains(QChar(10)) ? text : QString();
        TextCmb->SetReadOnly(!FMultiLineText.isEmpty());
        // Setting the text moves the caret to the end, so while the user types it is done only if
        // box and mode differ. The comparison drops the line breaks on the mode's side as well;
        // otherwise a text of several lines would differ every time.
        if (!TextCmb->hasFocus() || TextCmb->text() != QString(text).remove(QChar(10)))
            TextCmb->setText(QString(text).remove(QChar(10)));
        // The box claims the focus so that a text can be typed at once, but not while the user is
        // in another control of this bar, such as the rotation.
        QWidget* focus = QApplication::focusWidget();
        const bool typingInBar = focus && focus != TextCmb && ToolBar()->isAncestorOf(focus);
        if (ToolBar()->isVisible() && TextCmb->isEnabled() && !typingInBar) {
            TextCmb->setFocus();
            // The whole text is selected only on the first refresh after the tag was reset. Each
            // typed character causes a refresh too; selecting again would make the next character
            // replace everything typed before.
            if (TextCmb->property(TagProperty).toInt() < 1)
                TextCmb->selectAll();
            TextCmb->setProperty(TagProperty, 1);
        }
        SetEdit(0, e, m ? m->GetRotation() * RadToDeg : 0);
        break;
    }
    case kEllipse:
    case kArc: {
        auto* shape = Running<IOMEditArcShape>();
        const bool ellipse = FKind == kEllipse;
        // The two kinds have separate sub-mode enumerations, so the value is read from the mode
        // that matches the layout; -1 leaves neither button checked. The remaining values come
        // from the shape interface that both share.
        int mode = -1;
        if (auto* a = Running<IOMEditArc>(); a && !ellipse)
            mode = int(a->GetMode());
        if (auto* a = Running<IOMEditEllipse>(); a && ellipse)
            mode = int(a->GetMode());
        subModes(ellipse ? QList<QAction*>{A_GrfEditEllipseBasicMode, A_GrfEditEllipse3pointsMode}
                         : QList<QAction*>{A_GrfEditArcBasicMode, A_GrfEditArc3pointsMode},
                 mode, -1);
        const bool locked = shape && shape->GetLockAxes();
        QAction* lock = ellipse ? A_GrfEditEllipseLockAxes : A_GrfEditArcLockAxes;
        QAction* unlock = ellipse ? A_GrfEditEllipseUnlockAxes : A_GrfEditArcUnlockAxes;
        lock->setChecked(u && locked);
        unlock->setChecked(u && shape && !locked);
        lock->setEnabled(e);
        unlock->setEnabled(e);
        SetEdit(0, e, shape ? shape->GetAxisB() : 0);
        // The first edit is axis B, the second axis A, as in KEdiValueChange. With locked axes one
        // value is enough, so only the first stays open.
        SetEdit(1, e && !locked, shape ? shape->GetAxisA() : 0);
        // The rotation is closed only for an ellipse whose axes are locked, that is a circle,
        // which looks the same at any angle. An arc keeps it open even with locked axes.
        SetEdit(2, e && (!ellipse || !locked), shape ? shape->GetRotation() * RadToDeg : 0);
        SetEdit(3, e, shape ? shape->GetStartAngle() * RadToDeg : 0);
        SetEdit(4, e, shape ? shape->GetEndAngle() * RadToDeg : 0);
        SetEdit(5, e, shape ? shape->GetDensity() : 0);
        break;
    }
    case kDimension: {
        auto* m = Running<IOMEditDimension>();
        const bool skew = m && m->GetSkew();
        // Without a mode -1 falls in neither row, so no placement button is checked. Placement 4
        // checks Down, being at least 3, and Center, the same numbering that the tables in the
        // constructor use.
        const int p = m ? int(m->GetTextPlacement()) : -1;
        A_GrfEditDimParallel->setChecked(u && m && !skew);
        A_GrfEditDimSkew->setChecked(u && skew);
        A_GrfEditDimUp->setChecked(u && p >= 0 && p <= 2);
        A_GrfEditDimDown->setChecked(u && p >= 3);
        A_GrfEditDimLeft->setChecked(u && (p == dpLeftUp || p == dpLeftDown));
        A_GrfEditDimCenter->setChecked(u && (p == dpCenterUp || p == dpCenterDown));
        A_GrfEditDimRight->setChecked(u && (p == dpRightUp || p == dpRightDown));
        for (QAction* a : {A_GrfEditDimParallel, A_GrfEditDimSkew, A_GrfEditDimUp, A_GrfEditDimDown, A_GrfEditDimLeft,
                           A_GrfEditDimCenter, A_GrfEditDimRight})
            a->setEnabled(e);
        // Swapping the points is offered only once the mode reports a solution.
        A_GrfEditDimSwap->setEnabled(e && m && m->Solution());
        TextEdi->setEnabled(e);
        // The property set here is what the editingFinished handler compares with, so it must
        // always go along with the text.
        if (!TextEdi->hasFocus()) {
            TextEdi->setText(m ? m->GetText() : QString());
            TextEdi->setProperty(ShownProperty, TextEdi->text());
        }
        SetEdit(0, e, m ? m->GetLeaderDistance() : 0);
        break;
    }
    case kPicture: {
        auto* m = Running<IOMEditPicture>();
        subModes({A_GrfEditPictureBasicMode, A_GrfEditPictureMatchMode}, m ? int(m->GetMode()) : -1, -1);
        A_GrfEditLockAspect->setEnabled(u);
        SetItemImage(A_GrfEditLockAspect, u && m && m->GetLockAspect() ? LockedImage : UnlockedImage);
        TextCmb->setEnabled(e);
        // Undoes the read-only state that a text of several lines may have left on the box. Typing
        // stays barred through SetAllowUserInput, set by SetKind.
        TextCmb->SetReadOnly(false);
        TextCmb->setText(m ? m->GetSrcFileName() : QString());
        SetEdit(0, e, m ? m->GetWidth() : 0);
        SetEdit(1, e, m ? m->GetHeight() : 0);
        SetEdit(4, e, m ? m->GetRotation() * RadToDeg : 0);
        SetEdit(5, e, m ? m->GetSkew() * 100 : 0);
        break;
    }
    case kGroup: {
        auto* m = Running<IOMEditGroup>();
        // The number of selected objects decides: editing works on exactly one, grouping on two or
        // more, and the commands in the list on at least one. Creating a new object needs no
        // selection.
        const int work = m ? m->WorkCount() : 0;
        A_GrfEditGroupCreation->setEnabled(e);
        A_GrfEditGroupEditation->setEnabled(e && work == 1);
        for (QAction* a : {A_GrfEditGroupDuplicate, A_GrfEditGroupTransformation, A_GrfEditGroupConvert,
                           A_GrfEditGroupClip, A_GrfEditGroupAttributes})
            a->setEnabled(e && work > 0);
        A_GrfEditGroupDoGroup->setEnabled(e && work > 1);
        A_GrfEditGroupUngroup->setEnabled(e && m && m->CanUngroup());
        A_GrfEditGroupBringToTop->setEnabled(e && m && m->CanBringToTop());
        A_GrfEditGroupBringToUp->setEnabled(e && m && m->CanBringToUp());
        A_GrfEditGroupBringToDown->setEnabled(e && m && m->CanBringToDown());
        A_GrfEditGroupBringToBottom->setEnabled(e && m && m->CanBringToBottom());
        break;
    }
    default: break;
    }
    // Kinds that do not use the box empty it, so that an old text or file name does not reappear
    // later under another kind.
    if (FKind != kText && FKind != kPicture)
        TextCmb->setText(QString());
}

// ---- typed values ------------------------------------------------------------------------------

void TtbGrfEdit::RefreshAll()
{
    // The application's controls are refreshed first, then this bar by itself, so it is up to date
    // even if there is no GUI object to ask.
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
    UpdateControls();
}

template <class I>
void TtbGrfEdit::Steer(const std::function<void(I&)>& Write)
{
    if (Updated)
        return;
    if (I* m = Running<I>())
        Write(*m);
    RefreshAll();
}

// Reverse of UpdateKind: Index is the position of the edit, and its meaning depends on the kind.
// Both functions have to agree on which value an index carries and on its unit: degrees become
// radians, percentages are divided by 100.
void TtbGrfEdit::KEdiValueChange(int Index, double Value)
{
    if (Updated)
        return;
    const double rad = Value * DegToRad;
    switch (FKind) {
    case kPoint:
        Steer<IOMEditPoint>([this, Index, Value, rad](IOMEditPoint& M) {
            // A typed width or height is turned into a zoom by dividing it by the unscaled size:
            // with a definition 2 wide, 3 gives a YZoom of 1.5. Without a definition, or with an
            // extent of at most NoExtent, there is nothing to divide by, so the value is dropped
            // and the refresh shows the former one.
            const double width = FPointDef ? FPointDef->GetLeft() + FPointDef->GetRight() : 0;
            const double height = FPointDef ? FPointDef->GetTop() + FPointDef->GetBottom() : 0;
            switch (Index) {
            case 0:
                if (FPointDef && width > NoExtent)
                    M.SetYZoom(float(Value / width));
                break;
            case 1: M.SetYZoom(float(Value / 100)); break;
            case 2:
                if (FPointDef && height > NoExtent)
                    M.SetXZoom(float(Value / height));
                break;
            case 3: M.SetXZoom(float(Value / 100)); break;
            case 4: M.SetRotation(float(rad)); break;
            default: M.SetSkew(float(Value / 100)); break;
            }
        });
        break;
    case kText:
        Steer<IOMEditText>([Index, rad](IOMEditText& M) {
            if (Index == 0)
                M.SetRotation(float(rad));
        });
        break;
    case kEllipse:
    case kArc:
        Steer<IOMEditArcShape>([Index, Value, rad](IOMEditArcShape& M) {
            switch (Index) {
            case 0: M.SetAxisB(Value); break;
            case 1: M.SetAxisA(Value); break;
            case 2: M.SetRotation(rad); break;
            case 3: M.SetStartAngle(rad); break;
            case 4: M.SetEndAngle(rad); break;
            // The density is a whole number of vertices, so the edit's floating-point value is
            // rounded to the nearest integer.
            default: M.SetDensity(int32_t(std::lround(Value))); break;
            }
        });
        break;
    case kDimension:
        Steer<IOMEditDimension>([Index, Value](IOMEditDimension& M) {
            if (Index == 0)
                M.SetLeaderDistance(float(Value));
        });
        break;
    case kPicture:
        Steer<IOMEditPicture>([Index, Value, rad](IOMEditPicture& M) {
            switch (Index) {
            case 0: M.SetWidth(float(Value)); break;
            case 1: M.SetHeight(float(Value)); break;
            case 4: M.SetRotation(float(rad)); break;
            case 5: M.SetSkew(float(Value / 100)); break;
            default: break;
            }
        });
        break;
    // Lines, areas and groups have no spin edits, so there is nothing to write.
    default: RefreshAll(); break;
    }
}

// ---- the text box and the text edit --------------------------------------------------------------

void TtbGrfEdit::TextCmbButtonClick()
{
    if (FKind == kText) {
        if (auto* m = Running<IOMEditText>()) {
            // The dialog works on a copy of the whole text, line breaks included, and the mode
            // gets it only when the dialog is confirmed. For a text of several lines this is the
            // only way to change it.
            QString text = m->GetText();
            if (TInputEditDlg::ExecuteMemo(QStringLiteral("Parametry"), QStringLiteral("Text"), 200, 100, text,
                                           TInputParams(ipRequired)))
                m->SetText(text);
        }
    } else if (FKind == kPicture) {
        if (auto* m = Running<IOMEditPicture>()) {
            TFileDialog dlg(QFileDialog::AcceptOpen);
            dlg.setObjectName(QStringLiteral("OpenPictureDlg"));
            TImagePictureTypes types;
            for (const TImagePictureType t : {itBmp, itPng, itGif, itJpeg, itTiff, itWmf, itEmf, itIcon})
                types.Include(t);
            dlg.SetFilter(GetImagePictureFilter(types, true, true));
            // The picture is loaded only after the dialog was accepted; a cancelled one leaves the
            // mode as it was.
            if (ExecutePictureDlg(dlg))
                m->LoadPicture(dlg.FileName());
        }
    }
    UpdateControls();
}

// Runs on every change of the box, so the edited text follows the typing at once. Three cases are
// left out: changes made by the refresh, kinds other than text, for which the box shows a file
// name or nothing, and texts of several lines. For the last, the box holds "abcd" where the text
// has a line break between b and c, and writing that back would lose the break.
void TtbGrfEdit::TextCmbButtonChange()
{
    // A text with line breaks is changed in the dialog only.
    if (Updated || FKind != kText || !FMultiLineText.isEmpty())
        return;
    if (auto* m = Running<IOMEditText>()) {
        // Equal texts end here, which spares the mode a needless change and the bar another
        // refresh.
        if (m->GetText() == TextCmb->text())
            return;
        m->SetText(TextCmb->text());
    }
    UpdateControls();
}

void TtbGrfEdit::TextEdiAcceptText(const QString& NewText)
{
    if (Updated)
        return;
    if (auto* m = Running<IOMEditDimension>())
        m->SetText(NewText);
    UpdateControls();
}

// ---- the angle step and the segment length ---------------------------------------------------------

bool TtbGrfEdit::ListAccept(QComboBox* Edit, const QString& Text, bool Angle, bool Line)
{
    // Text that is not a number counts as 0, which means no restriction. A negative value is
    // refused, and the caller then puts the former text back.
    const double v = StrToFloatDefDot(Text, 0);
    if (v < 0)
        return false;
    IOMEditElements* m = Line ? static_cast<IOMEditElements*>(Running<IOMEditLine>())
                              : static_cast<IOMEditElements*>(Running<IOMEditArea>());
    // Without a running mode the value is still entered in the list below, just not passed on.
    // Angles are converted to radians; lengths go over in metres as typed.
    if (m) {
        if (Angle)
            m->SetCreateAngle(float(v * DegToRad));
        else
            m->SetCreateRadius(v);
    }
    // A 0 is not entered, since the list already starts with it.
    if (v > 0) {
        // Rebuilding the list changes its current entry; the blocked signals keep that from being
        // taken for a choice.
        const QSignalBlocker block(Edit);
        // An earlier copy of the same text is removed first, so it occurs once and moves to the
        // front: 60 typed into 0, 90, 60 gives 0, 60, 90. The loop runs backwards because removing
        // an entry shifts those behind it.
        const QString typed = Text;
        // The first entry ("0") stays first.
        for (int i = Edit->count() - 1; i >= 1; --i)
            if (Edit->itemText(i).compare(typed, Qt::CaseInsensitive) == 0)
                Edit->removeItem(i);
        Edit->insertItem(1, typed);
        if (Edit == LineRadiusEdi) {
            QStringList items;
            for (int i = 0; i < Edit->count(); ++i)
                items << Edit->itemText(i);
            std::stable_sort(items.begin(), items.end(), [](const QString& A, const QString& B) {
                return A.compare(B, Qt::CaseInsensitive) < 0;
            });
            Edit->clear();
            Edit->addItems(items);
        }
        // Removing and adding entries can replace the text in the box, so the typed one is put
        // back.
        Edit->setEditText(typed);
    }
    // From now on this is the text that the box returns to after a refused entry.
    Edit->setProperty(ShownProperty, Text);
    RefreshAll();
    return true;
}

// This handler and the next three differ only in the box and two flags: the first chooses between
// angle and length, the second between the line and the area mode.
bool TtbGrfEdit::LineAngleEdiAcceptText(const QString& NewText)
{
    return ListAccept(LineAngleEdi, NewText, true, true);
}

bool TtbGrfEdit::LineRadiusEdiAcceptText(const QString& NewText)
{
    return ListAccept(LineRadiusEdi, NewText, false, true);
}

bool TtbGrfEdit::AreaAngleEdiAcceptText(const QString& NewText)
{
    return ListAccept(AreaAngleEdi, NewText, true, false);
}

bool TtbGrfEdit::AreaRadiusEdiAcceptText(const QString& NewText)
{
    return ListAccept(AreaRadiusEdi, NewText, false, false);
}

// ---- dimension placements --------------------------------------------------------------------------

void TtbGrfEdit::ChangePlacement(const std::array<uint8_t, 6>& Next)
{
    auto* m = Running<IOMEditDimension>();
    if (!m)
        return;
    // The modulo keeps the index inside the table. If the table leads back to the present
    // placement, as when Left is pressed on a text already at the left, the mode is not touched.
    const TDimensionPlacement now = m->GetTextPlacement();
    const auto next = TDimensionPlacement(Next[size_t(now) % Next.size()]);
    if (next != now)
        m->SetTextPlacement(next);
}

// ---- information, sizes, drawing, precise input ----------------------------------------------------

void TtbGrfEdit::A_GrfEditShowInfoExecute()
{
    const auto item = [this](int I, bool Visible, const QString& Pattern, const TVarRec& Value) {
        tbiI[size_t(I)]->setVisible(Visible);
        tbiI[size_t(I)]->setText(Format(Pattern, {Value}));
    };
    // Hides the positions from the given one on, which would otherwise still show the values of a
    // kind that uses more entries. Lines fill six and hide the rest; areas fill seven.
    const auto hide = [this](int From) {
        for (size_t i = size_t(From); i < tbiI.size(); ++i)
            tbiI[i]->setVisible(false);
    };
    if (FKind == kLine) {
        if (auto* m = Running<IOMEditLine>()) {
            // The conditions below drop entries that would say nothing: a length needs at least
            // two points, and the figures of the active element appear only when there are several
            // elements, since with a single one they equal the totals.
            const int sel = m->SelectElementPointsCount();
            const int all = m->AllPointsCount();
            const int n = m->ElementCount();
            item(0, sel > 1, QStringLiteral("Délka poslední úsečky: %0.3f m"), m->LastLineLength());
            item(1, sel >= 2 && n > 1, QStringLiteral("Délka aktivní čáry: %0.3f m"), m->SelectLineLength());
            item(2, all > 1, QStringLiteral("Délka čáry: %0.3f m"), m->LineLength());
            item(3, n > 1, QStringLiteral("Počet bodů aktivní čáry: %d"), sel);
            item(4, true, QStringLiteral("Počet bodů čáry: %d"), all);
            item(5, n > 1, QStringLiteral("Počet samostatných linií: %d"), n);
            hide(6);
        }
    } else if (FKind == kArea) {
        if (auto* m = Running<IOMEditArea>()) {
            const int sel = m->SelectElementPointsCount();
            const int all = m->AllPointsCount();
            const int n = m->ElementCount();
            item(0, sel >= 2 && n > 1, QStringLiteral("Obvod aktivní plochy: %0.3f m"), m->SelectAreaLength());
            item(1, sel >= 2 && n > 1, QStringLiteral("Výměra aktivní plochy: %0.3f m²"), m->SelectAreaSize());
            item(2, all > 1, QStringLiteral("Obvod plochy: %0.3f m"), m->AreaLength());
            item(3, all > 1, QStringLiteral("Výměra plochy: %0.3f m²"), m->AreaSize());
            item(4, n > 1, QStringLiteral("Počet bodů aktivní plochy: %d"), sel);
            item(5, true, QStringLiteral("Počet bodů všech ploch: %d"), all);
            item(6, n > 1, QStringLiteral("Počet samostatných ploch: %d"), n);
        }
    } else if (FKind == kEllipse) {
        if (auto* m = Running<IOMEditEllipse>()) {
            // For ellipses and arcs a value of 0 hides its entry, for instance while the shape has
            // no length yet.
            const double length = m->LineLength();
            const double size = m->AreaSize();
            const double focus = m->Focus();
            item(0, length > 0, QStringLiteral("Délka oválu: %0.3f m"), length);
            item(1, size > 0, QStringLiteral("Výměra oválu: %0.3f m²"), size);
            item(2, focus > 0, QStringLiteral("Vzdálenost ohniska: %0.3f m"), focus);
            hide(3);
        }
    } else if (FKind == kArc) {
        if (auto* m = Running<IOMEditArc>()) {
            const double length = m->LineLength();
            const double focus = m->Focus();
            item(0, length > 0, QStringLiteral("Délka oblouku: %0.3f m"), length);
            item(1, focus > 0, QStringLiteral("Vzdálenost ohniska: %0.3f m"), focus);
            hide(2);
        }
    }
    // Without a running mode -1 matches no entry, so none of the sizes is checked.
    const int shown = FRunningMode ? int(FRunningMode->GetShowSize()) : -1;
    for (size_t i = 0; i < ShowSize.size(); ++i) {
        const bool checked = int(i) == shown;
        // The first entry was created as not checkable, and a check shows only on an action that
        // is, so this has to come before setting it.
        ShowSize[i]->setCheckable(true);
        ShowSize[i]->setChecked(checked);
        SetItemImage(ShowSize[i], checked ? CheckedImage : 0);
    }
}

void TtbGrfEdit::ShowSizeClick(int Tag)
{
    // The clamp keeps the cast inside the enumeration for any number passed in. The call after it
    // moves the check mark in the menu to the new size.
    if (FRunningMode)
        FRunningMode->SetShowSize(TShowSize(std::clamp(Tag, 0, int(ssLarge))));
    A_GrfEditShowInfoExecute();
}

// Goes on to the next way of drawing the edited object. Without the layer's configuration nothing
// happens; otherwise the refresh lets the button show the way now in force.
void TtbGrfEdit::A_GrfDrawObjectExecute()
{
    if (!LayerCfg())
        return;
    NextDrawEditedObject();
    UpdateControls();
}

void TtbGrfEdit::PrecisionMnuClick()
{
    // Inverts the check itself, so it can also be called directly; the menu's handler in the
    // constructor takes back Qt's own change first.
    PrecisionMnu->setChecked(!PrecisionMnu->isChecked());
    // The kind has not changed, so SetKind would return at once. With 0 the refresh lays the bar
    // out again, even if no edit mode is on top, and the edits appear or vanish.
    FKind = 0;
    UpdateControls();
}

// ---- point reduction -------------------------------------------------------------------------------

void TtbGrfEdit::Reduce(bool Line)
{
    IOMEditElements* m = Line ? static_cast<IOMEditElements*>(Running<IOMEditLine>())
                              : static_cast<IOMEditElements*>(Running<IOMEditArea>());
    if (!m)
        return;
    // The dialog works on local copies, so cancelling it leaves the remembered settings untouched.
    bool construct = FElementsConstruct;
    double max = Line ? FLineMaxResize : FAreaMaxResize;
    {
        QWidget* owner = nullptr;
        // The dialog belongs to the main window if there is one; otherwise owner stays null and it
        // opens without a parent.
        if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
            if (IMapMainForm* main = gui->GetMainForm())
                owner = main->GetForm();
        TInputEditDlg dlg(owner);
        // The limit is a length in metres for a line and an area in square metres for an area,
        // which is why the two are remembered separately. The enclosing block destroys the dialog
        // before the reduction starts.
        dlg.AddCheck(QStringLiteral("Spojit navazující elementy"), construct, 0);
        if (Line)
            dlg.AddFloat(QStringLiteral("Max. změna délky"), 60, max, 3, 0, 0, 0, QStringLiteral("m"), 0);
        else
            dlg.AddFloat(QStringLiteral("Max. změna výměry"), 60, max, 2, 0, 0, 0, QStringLiteral("m2"), 0);
        if (!dlg.Execute(Line ? QStringLiteral("Redukce bodů čáry") : QStringLiteral("Redukce bodů plochy")))
            return;
    }
    // Confirmed values become the proposal for the next time, and SaveConfiguration writes them to
    // the configuration.
    FElementsConstruct = construct;
    (Line ? FLineMaxResize : FAreaMaxResize) = max;
    m->Reduce(FElementsConstruct, max);
}

void TtbGrfEdit::A_GrfEditLineReduceExecute()
{
    Reduce(true);
}

void TtbGrfEdit::A_GrfEditAreaReduceExecute()
{
    Reduce(false);
}

// ---- group transformation and duplication ----------------------------------------------------------

void TtbGrfEdit::GroupTran(bool Duplicate)
{
    const IMapOMDPtr omd = Omd();
    // Modes that may be broken off for a transformation are ended first. If that does not succeed,
    // nothing else is done and the group stays as it is.
    if (!omd || !omd->ModesDeactivate(TranBreakableModes()))
        return;
    // The button works as a toggle: a running transformation is ended and no new one started,
    // whether the call came from transforming or from duplicating.
    if (omd->GetIsRunning(omGrfTran)) {
        omd->ModeDeactivate(omGrfTran);
        return;
    }
    // The mode may have changed with the modes ended in front of it.
    const IOperatingModePtr group = omd->GetRunningMode(omEditGroup);
    // The mode is asked from the dispatcher again and not taken from Running, which still knows
    // the state of the last refresh. The local group holds the mode while its method runs.
    auto* m = dynamic_cast<IOMEditGroup*>(group.get());
    if (!m)
        return;
    if (Duplicate)
        m->Duplicate();
    else
        m->Transformation();
}

void TtbGrfEdit::A_GrfEditGroupTransformationExecute()
{
    GroupTran(false);
}

void TtbGrfEdit::A_GrfEditGroupDuplicateExecute()
{
    GroupTran(true);
}

// ---- registration ------------------------------------------------------------------------------------

void RegisterGrfEditToolBarClass()
{
    // Finds the bar that is registered with the GUI. Null without a GUI or before the bar has been
    // registered, in which case the two creators below return false.
    const auto bar = []() -> TtbGrfEdit* {
        TMapGUI* gui = MapGUI();
        return gui ? qobject_cast<TtbGrfEdit*>(gui->FindToolBar(TtbGrfEdit::staticMetaObject)) : nullptr;
    };
    // Entered under a name, so that the layer can ask for the bar without knowing its class. False
    // means that there is no GUI to register it with; true also covers the case that the bar was
    // there already.
    RegisterClassCreator(QStringLiteral("TtbGrfEdit"), [](QVariantMap&) {
        TMapGUI* gui = MapGUI();
        if (!gui)
            return false;
        // One bar however often the layer activates.
        if (!gui->FindToolBar(TtbGrfEdit::staticMetaObject))
            gui->RegisterToolBar<TtbGrfEdit>();
        return true;
    });
    // Hands out the two limits of the point reduction under the same keys that the configuration
    // uses. Params is filled only when true is returned.
    RegisterClassCreator(QStringLiteral("TtbGrfEdit.GetMaxResize"), [bar](QVariantMap& Params) {
        TtbGrfEdit* b = bar();
        if (!b)
            return false;
        Params.insert(AreaMaxResizeKey, b->FAreaMaxResize);
        Params.insert(LineMaxResizeKey, b->FLineMaxResize);
        return true;
    });
    RegisterClassCreator(QStringLiteral("TtbGrfEdit.SetMaxResize"), [bar](QVariantMap& Params) {
        TtbGrfEdit* b = bar();
        if (!b)
            return false;
        // An entry missing from Params keeps the present value, so a caller may set just one of
        // the two limits.
        b->FAreaMaxResize = Params.value(AreaMaxResizeKey, b->FAreaMaxResize).toDouble();
        b->FLineMaxResize = Params.value(LineMaxResizeKey, b->FLineMaxResize).toDouble();
        return true;
    });
}
