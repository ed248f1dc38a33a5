/*
 * Decides which graphic objects an area takes and how much of each lies inside it. ReadShares lets
 * the file or a selection pick candidates by the area's bounding rectangle and passes each to
 * TSelectShares::Test, which gets the share, applies the rule and adds the share to the object's
 * total. Test may run for several areas before InsertInto writes the totals into a set. An object
 * found wholly enclosed skips the InArea computation. TShareSelectForm ties the loading and
 * storing of a dialog's state to its show and hide events.
 */
#include "kernel/attributes/SelectShare.h"

#include "kernel/base/PolylineBuild.h"
#include "kernel/base/RotatedRect.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/Resources.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/objects/GrfObject.h"

#include <QComboBox>

#include <algorithm>

// Both ends of the scale leave room for rounding: rule 0 ignores a share such as 1e-12, and rule 6
// takes 0.9999999995 as the whole.
bool SelectShareTaken(int Rule, double Share)
{
    switch (Rule) {
    case 0:
        return Share > 1e-9;
    case 1:
        return Share >= 0.01;
    case 2:
        return Share >= 0.1;
    case 3:
        return Share >= 0.5;
    case 4:
        return Share >= 0.9;
    case 5:
        return Share >= 0.99;
    case 6:
        return Share > 0.999999999;
    default:
        return false;
    }
}

const QStringList& SelectShareRuleTexts()
{
    static const QStringList texts{QStringLiteral("každý zasažený"),
                                   QStringLiteral("když zasaženo alespoň 1% plochy"),
                                   QStringLiteral("když zasaženo alespoň 10% plochy"),
                                   QStringLiteral("když zasaženo alespoň 50% plochy"),
                                   QStringLiteral("když zasaženo alespoň 90% plochy"),
                                   QStringLiteral("když zasaženo alespoň 99% plochy"),
                                   QStringLiteral("když zasažena celá plocha")};
    return texts;
}

void FillSelectShareRules(QComboBox& Box, int Rule)
{
    Box.clear();
    Box.addItems(SelectShareRuleTexts());
    Box.setCurrentIndex(Rule >= 0 && Rule < Box.count() ? Rule : -1);
}

const TGrfKinds& SelectShareKinds()
{
    static const TGrfKinds kinds{8, 7, 3, 5, 2, 9, 6, 4, 1};
    return kinds;
}

QList<uint16_t> ActiveLevelNumbers(ILayerGRF& Layer)
{
    QList<uint16_t> out;
    if (const IObjLevelsPtr levels = Layer.ActiveLevelObj())
        for (uint16_t number : levels->AllLevels())
            out << number;
    return out;
}

TLines LineBands(IGrfObject& Line, double Distance, bool FirstOnly)
{
    TLines out;
    for (const TDynCoordFArray& element : Line.BasicContour()) {
        if (element.size() >= 2)
            out.push_back(OffsetBand(element, Distance, -Distance));
        // The first element ends the loop even when it is too short to give a band, so FirstOnly
        // can return an empty list.
        if (FirstOnly)
            break;
    }
    return out;
}

namespace {

// Whether P lies inside Area by the even-odd rule over all its rings.
bool InsideRings(const TMapCoordF& P, const TLines& Area)
{
    bool inside = false;
    for (const TDynCoordFArray& ring : Area) {
        const qsizetype n = ring.size();
        // j starts at the last point, so the closing edge is tested without a repeated first
        // point; an empty ring runs no pass.
        for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
            const TMapCoordF& a = ring[i];
            const TMapCoordF& b = ring[j];
            // The first comparison holds only when a.X and b.X differ, so the division never meets
            // zero. Being half-open, it counts a crossing at a vertex shared by two edges once.
            if ((a.X > P.X) != (b.X > P.X) && P.Y < (b.Y - a.Y) * (P.X - a.X) / (b.X - a.X) + a.Y)
                inside = !inside;
        }
    }
    return inside;
}

// Whether the rectangle lies wholly inside Area: no edge of Area meets it
// (touching counts as meeting) and its centre lies inside.
bool RectWithin(const TMapRectF& R, const TLines& Area)
{
    for (const TDynCoordFArray& ring : Area) {
        const qsizetype n = ring.size();
        for (qsizetype i = 0, j = n - 1; i < n; j = i++) {
            const TMapCoordF& a = ring[j];
            const TMapCoordF& b = ring[i];
            // Most edges pass far from a small object: their box tells.
            if (std::max(a.Y, b.Y) < R.P1.Y || std::min(a.Y, b.Y) > R.P2.Y || std::max(a.X, b.X) < R.P1.X ||
                std::min(a.X, b.X) > R.P2.X)
                continue;
            if (!ClipLineToRect(TDynCoordFArray{a, b}, R).isEmpty())
                return false;
        }
    }
    // With no edge in contact, the rectangle is entirely in or entirely out, so its centre answers
    // for all of it.
    return InsideRings(TMapCoordF((R.P1.Y + R.P2.Y) / 2, (R.P1.X + R.P2.X) / 2), Area);
}

// The share of an object that lies wholly inside Area is 1 without
// clipping it: points, and lines and areas of a measure (an object without
// one has no share).
bool WhollyInside(IGrfObject& Obj, const TLines& Area)
{
    constexpr double Floor = 0.0001;
    const uint8_t kind = Obj.GetIdt().Kind;
    // False here does not mean outside: Test then asks InArea for the share.
    if (!(kind == 1 || (kind == 2 && Obj.LineLength() > Floor) || (kind == 3 && Obj.AreaSize() > Floor)))
        return false;
    return RectWithin(LinesRect(Obj.BasicContour(), 0), Area);
}

} // namespace

bool TSelectShares::Test(IGrfObject& Obj, const TLines& Area)
{
    const double share = WhollyInside(Obj, Area) ? 1.0 : Obj.InArea(Area);
    // The rule judges this one share, not the sum: under rule 3, shares of 0.6 and 0.3 from two
    // areas leave 0.6, as the second is refused.
    if (!SelectShareTaken(FRule, share))
        return false;
    const TGrfIdt idt = Obj.GetIdt();
    // try_emplace keeps an existing total, and FOrder grows only with a new key; shares of 0.6 and
    // then 0.7 end as 1.0.
    const auto [it, inserted] = FShares.try_emplace(KeyOf(idt), 0.0);
    if (inserted)
        FOrder << idt;
    it->second = std::min(1.0, it->second + share);
    return true;
}

double TSelectShares::Share(const TGrfIdt& Idt) const
{
    const auto it = FShares.find(KeyOf(Idt));
    return it == FShares.end() ? 0.0 : it->second;
}

void TSelectShares::InsertInto(ISelectFile& Set) const
{
    if (FOrder.isEmpty())
        return;
    QList<double> clips;
    clips.reserve(FOrder.size());
    for (const TGrfIdt& idt : FOrder)
        clips << Share(idt);
    // One write of all rows into the new, empty set.
    Set.Make(FOrder, clips);
}

TReadResult ReadShares(IGrfFile& File, ISelectFile* Selection, const QList<uint16_t>& Levels, const TLines& Area,
                       TSelectShares& Shares)
{
    const QString caption = QStringLiteral("Počítám průniky");
    const TMapRectF rect = LinesRect(Area, 0);
    const auto test = [&](const IGrfObjectPtr& Obj) {
        if (Obj)
            Shares.Test(*Obj, Area);
    };
    if (Selection)
        return Selection->ReadObjectsRect(pmProgress, caption, SelectShareKinds(), Levels, rect, TMapSpread(), test);
    return File.ReadObjectsRect(pmProgress, caption, SelectShareKinds(), Levels, roLevel, rect, QString(), TMapSpread(),
                                test);
}

bool TShareSelectForm::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TShareSelectForm::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // FRun is set after FormShow and stays set, so later shows keep the dialog's state and a hide
    // before the first fill stores nothing.
    if (!FRun) {
        FormShow();
        FRun = true;
    }
}

void TShareSelectForm::hideEvent(QHideEvent* e)
{
    if (FRun)
        FormHide();
    TxForm::hideEvent(e);
}
