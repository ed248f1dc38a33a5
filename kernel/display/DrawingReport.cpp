/*
 * Keeps the latest messages in a ring buffer and paints them as text rows in the corner of a map
 * window. Add only stores; Draw asks Rows for the text each time it paints, so a message shows at
 * the next redraw. FCfg holds the settings: the configuration methods load and save them through
 * one key table, and the WDA methods read and switch the per-window flag that Draw tests before
 * painting.
 */
#include "kernel/display/DrawingReport.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Transformation.h"
#include "kernel/forms/cfg/CfgFrameIntf.h"
#include "kernel/forms/cfg/CfgKeyTable.h"

#include <QRegularExpression>

const TDrawingReportCfgRec DrawingReportCfgDefault = {{true, true, true, true}, 0xFFFF0000, {10, muPoint}, true};

namespace {

const QString KeyDraw = QStringLiteral("Draw");
const QString KeyColor = QStringLiteral("Color");
const QString KeyHeight = QStringLiteral("Height");
const QString KeyShade = QStringLiteral("Shade");

using R = TDrawingReportCfgRec;
const TCfgKey<R> DrawingReportKeys[] = {
    {{}, KeyDraw, &R::Draw},
    {{}, KeyColor, &R::Color},
    {{}, KeyHeight, &R::Height},
    {{}, KeyShade, &R::Shade},
};

} // namespace

void TDrawingReportMgr::Add(const QString& aMessage)
{
    // The count keeps growing past the buffer size: the 21st message has index 20 and lands in
    // slot 0, over the oldest one.
    FMessages[FMessagesCount % MessagesMax] = aMessage;
    ++FMessagesCount;
}

QStringList TDrawingReportMgr::Rows() const
{
    static const QRegularExpression lineBreak(QStringLiteral("<BR>"), QRegularExpression::CaseInsensitiveOption);
    QStringList rows;
    if (FMessagesCount > MessagesMax)
        rows << QStringLiteral("... (") + FloatToStrGrouped(0, false, FMessagesCount - MessagesMax) +
                    QStringLiteral(" zpráv)");
    // With 23 messages the loop runs from 3 to 22, reading slots 3 to 19 and then 0 to 2, so the
    // rows come oldest first. An empty message still gives one empty row.
    for (int i = std::max(0, FMessagesCount - MessagesMax); i < FMessagesCount; ++i)
        rows << FMessages[i % MessagesMax].split(lineBreak);
    return rows;
}

void TDrawingReportMgr::Draw(TWinID WinID, IMapCanvas& MC)
{
    int w = 0;
    if (!WinIDIndex(WinID, w) || !FCfg.Draw[w])
        return;
    const IMapProjection& pr = *MC.Projection();
    const TMapCoordF c = pr.Center();
    const float r = pr.Rotation();
    const double W = pr.ViewWidth(), H = pr.ViewHeight(), p = pr.OnePixelSize();
    // Local points measured from the view's centre along the window's axes at
    // double size: Y = W is the left edge, X = -H the top edge.
    TTransformation local;
    // The final zoom halves distances from the centre, so the code below works in doubled lengths:
    // the full view width W reaches the edge, which lies W / 2 away.
    local.Move(c);
    local.Rotation(c, -r);
    local.Zoom(c, 0.5, 0.5);

    const uint32_t background = Map && Map->GetPaint() ? Map->GetPaint()->GetBackgroundColor() : MC.BkColor();
    IMCFont& font = *MC.Font();
    font.Assign(QStringLiteral("tahoma"), FCfg.Height, {}, TJustification{jhLeft, jvTop}, TMapSize{0, muPoint},
                background, FCfg.Color);
    // Halved by the zoom, this leaves five pixels to the edge; the 2 in step likewise leaves one
    // text height between rows.
    const double margin = 10 * p;
    const double step = 2 * p * MC.StringHeight(QStringLiteral("A"));

    const QStringList rows = Rows();
    for (int row = 0; row < rows.size(); ++row) {
        const TMapCoordF at = local.T(W - margin, row * step - H + margin);
        if (FCfg.Shade) {
            // The outlined pass goes first so that the plain text lies on top; the width returns
            // to 0 before that second pass, or the text itself would be drawn with the outline.
            font.SetOutlineWidth({2, muPoint});
            MC.DrawString(at, -r, 1, 0, rows[row]);
            font.SetOutlineWidth({0, muPoint});
        }
        MC.DrawString(at, -r, 1, 0, rows[row]);
    }
}

void TDrawingReportMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    LoadCfgKeys<R>(*Cfg, Section, DrawingReportKeys, DrawingReportCfgDefault, FCfg);
}

void TDrawingReportMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    SaveCfgKeys<R>(*Cfg, Section, DrawingReportKeys, FCfg);
}

void TDrawingReportMgr::RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                                              const QString& Description)
{
    if (Cfg)
        Cfg->RegisterFrame(Section, Description, TOnActivateCfgUniFrame(&ConfigurationActivated),
                           QStringLiteral("Zprávy"));
}

void TDrawingReportMgr::ConfigurationActivated(ICfgUniFrame& UniFrame)
{
    const TDrawingReportCfgRec& d = DrawingReportCfgDefault;
    UniFrame.WindowCheck(0, 0, KeyDraw, QStringLiteral("Kreslení"), QString(), true);
    UniFrame.McColor(1, 0, KeyColor, QStringLiteral("Barva"), QString(), d.Color, true);
    UniFrame.MapSize(2, 0, KeyHeight, QStringLiteral("Velikost"), QString(), msrPositive, d.Height);
    UniFrame.Check(3, 0, KeyShade, QStringLiteral("Podbílení"), QString(), d.Shade);
}

void TDrawingReportMgr::WDADefine(const IldItemPtr& RootItem)
{
    AddOverlayItem(shared_from_this(), RootItem, QStringLiteral("DrawingReport"), QStringLiteral("Zprávy"),
                   QStringLiteral("paint\\DrawingReport"), false);
}

bool TDrawingReportMgr::WDALoadValue(TWdaActionType ActionType, const IldItemPtr&, TWinID WinID) const
{
    int w = 0;
    return ActionType == atDraw && WinIDIndex(WinID, w) && FCfg.Draw[w];
}

void TDrawingReportMgr::WDASaveValue(TWdaActionType ActionType, const IldItemPtr&, TWinID WinID, bool Value)
{
    int w = 0;
    // An unknown window or another action leaves the settings alone and causes no redraw.
    if (ActionType != atDraw || !WinIDIndex(WinID, w))
        return;
    FCfg.Draw[w] = Value;
    RedrawMapOverlays();
}
