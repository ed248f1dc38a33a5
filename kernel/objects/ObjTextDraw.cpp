// How a text shows itself: the canvas font prepared from the display (its
// style applied) and the draw mode, the canvas laying the string out; the
// polygon the string covers, measured on a canvas of its own; the origin that
// keeps a re-justified text in place; the sample of previews; the text as a
// pile text.
#include "kernel/base/Format.h"
#include "kernel/base/Geometry.h"
#include "kernel/base/Log.h"
#include "kernel/base/MeasureCanvas.h"
#include "kernel/base/PaletteRoutines.h"
#include "kernel/objects/ObjText.h"
#include "kernel/objects/PilePoint.h"
#include "kernel/objects/ObjDrawModes.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>

namespace {

// The measuring canvas's image: the canvas only lays text out on it.
constexpr int MeasureImageSide = 10;

// Measuring is asked for many texts in a row (selection outlines, snapping,
// justification): each thread keeps one canvas instead of making one per
// text. The main thread's goes with the application, before the fonts it
// uses; another thread's goes with the thread.
thread_local std::shared_ptr<IMapCanvas> ThreadMeasureCanvas;

void ReleaseMainMeasureCanvas() { ThreadMeasureCanvas.reset(); }

IMapCanvas& MeasureCanvas()
{
    if (!ThreadMeasureCanvas) {
        ThreadMeasureCanvas = CreateMeasureCanvas(MeasureImageSide, MeasureImageSide);
        const QCoreApplication* App = QCoreApplication::instance();
        if (App && App->thread() == QThread::currentThread())
            qAddPostRoutine(ReleaseMainMeasureCanvas);
    }
    return *ThreadMeasureCanvas;
}

} // namespace

TTextDisplay TObjText::StyledDisplay(const TGrfDrawCfg& Cfg, QString& StyleName)
{
    TTextDisplay d = FDisplay;
    StyleApplyDisp(Cfg, StyleName, TObjDisplayRef(d));
    return d;
}

void TObjText::DrawBody(IMapCanvas& MC, const TGrfDrawCfg& Cfg, TDrawMode Mode)
{
    try {
        QString StyleName;
        const TTextDisplay D = StyledDisplay(Cfg, StyleName);
        const bool Styled = !StyleName.isEmpty();
        const TMapSize Width = ObjSize(MC, Cfg, ospSymbolOutline, D.OutlineWidth);
        const IHighLightedCfgPtr Highlight = IsHighlightMode(Mode) ? HighlightCfg(Mode) : nullptr;
        uint32_t OutlineColor = 0, FillingColor = 0;
        if (Mode == dmErase)
            OutlineColor = FillingColor = MC.BkColor();
        else if (Mode == dmMask)
            OutlineColor = FillingColor = OpaqueBlack;
        else if (Highlight)
            OutlineColor = FillingColor = Highlight->GetCfg().OutlineColor;
        else {
            OutlineColor = ObjColor(MC, Cfg, ocpSymbolOutline, Styled, D.OutlineOpacity, D.OutlineColor);
            FillingColor = ObjColor(MC, Cfg, ocpSymbolText, Styled, D.FillingOpacity, D.FillingColor);
        }
        MC.Font()->Assign(D.FontName, D.Height, D.FontStyles, D.Justification, Width, OutlineColor, FillingColor);
        const double Angle = SymbolRotationAngle(MC, Cfg.Obj.SymbolRotation, FDescription.Rotation);
        MC.DrawString(FDescription.Origin, float(Angle), D.Proportion, D.Skew, FDescription.Text);
        if (auto* Window = dynamic_cast<IMapCanvasWindow*>(&MC))
            Window->SnapPoint(CoordFToI(FDescription.Origin));
    } catch (const std::exception& E) {
        // Painting goes on: the log only, never a message.
        const TGrfIdt Idt = GetIdt();
        WriteLogLineFmt(mtErr, QStringLiteral("%s: Error in Draw (Idt: %d/%d/%d/%d; text: %s)"),
                        {ClassName(), int(Idt.Kind), int(Idt.Level), Idt.Specif, Idt.Number,
                         QString::fromUtf8(E.what())});
    }
}

TDynCoordFArray TObjText::GetBoundPolygon(IMapProjection& Projection, const TGrfDrawCfg& Cfg)
{
    IMapCanvas& MC = MeasureCanvas();
    MC.Projection()->SetProjection(Projection);
    QString StyleName;
    const TTextDisplay D = StyledDisplay(Cfg, StyleName);
    MC.Font()->Assign(D.FontName, D.Height, D.FontStyles, D.Justification, TMapSize{0, muMeter}, OpaqueBlack,
                      OpaqueBlack);
    TDynCoordFArray Polygon =
        MC.StringBoundPolygon(FDescription.Origin, FDescription.Rotation, D.Proportion, D.Skew, FDescription.Text);
    if (!Polygon.isEmpty() && !(Polygon.first() == Polygon.last()))
        Polygon.append(Polygon.first());
    return Polygon;
}

TMapCoordF TObjText::GetJustifiedOrigin(const TJustification& Justification, IMapProjection& Projection,
                                        const TGrfDrawCfg& Cfg)
{
    const TDynCoordFArray Now = GetBoundPolygon(Projection, Cfg);
    const TJustification Old = FDisplay.Justification;
    FDisplay.Justification = Justification;
    TDynCoordFArray Then;
    try {
        Then = GetBoundPolygon(Projection, Cfg);
    } catch (...) {
        FDisplay.Justification = Old;
        throw;
    }
    FDisplay.Justification = Old;
    if (Now.isEmpty() || Then.isEmpty())
        return FDescription.Origin;
    // The first corner is the same corner of the block for every
    // justification.
    const TMapCoordF& O = FDescription.Origin;
    return TMapCoordF(O.Y - Then.first().Y + Now.first().Y, O.X - Then.first().X + Now.first().X);
}

void TObjText::DrawSample(IMapCanvas& MC)
{
    const auto Sample = std::dynamic_pointer_cast<TObjText>(Duplicate());
    if (!Sample)
        return;
    IMapProjection& Projection = *MC.Projection();
    Sample->SetLabelDraw(false);
    Sample->SetOrigin(Projection.TransformW2R(QPoint(2, Projection.ClientHeight() / 2)));
    Sample->SetRotation(0);
    static const QRegularExpression LineBreak(QStringLiteral("\r\n|\n|\r"));
    const QStringList Lines = Sample->GetText().split(LineBreak);
    if (Lines.size() > 1)
        Sample->SetText(Lines.first());
    Sample->SetHeight(TMapSize{Projection.ViewHeight(), muMeter});
    Sample->SetJustification(TJustification{jhLeft, jvCenter});
    Sample->Draw(MC, dmNormal);
}

IPileTextPtr TObjText::AsPileElement()
{
    const auto Pile = std::make_shared<TPileText>();
    Pile->SetLevel(GetLevel());
    Pile->SetSpecif(GetSpecif());
    Pile->SetNumber(GetNumber());
    Pile->SetOrigin(FDescription.Origin);
    Pile->SetRotation(FDescription.Rotation);
    Pile->SetText(FDescription.Text);
    Pile->SetFontName(FDisplay.FontName);
    Pile->SetHeight(FDisplay.Height);
    Pile->SetProportion(FDisplay.Proportion);
    Pile->SetSkew(FDisplay.Skew);
    Pile->SetFontStyle(FDisplay.FontStyles);
    Pile->SetJustification(FDisplay.Justification);
    Pile->SetColor(FDisplay.FillingColor);
    Pile->SetOpacity(FDisplay.FillingOpacity);
    return Pile;
}

TPileElements TObjText::AsPileElements() { return {AsPileElement()}; }
