/*
 * Turns a code list sign or a sketch state into display settings on a graphic object. The sign
 * sets the symbol, line or filling definitions, whereas the state sets own attributes, cross-out
 * and expiry, so the two can be applied to the same object one after the other. Neither keeps
 * anything between calls.
 */
#include "accidents/dialogs/SignStyle.h"

#include "kernel/objects/AreaDisplay.h"
#include "kernel/objects/GrfTypes.h"
#include "kernel/objects/LineDisplay.h"
#include "kernel/objects/ObjPoint.h"

namespace {

// The palette colours of the outlines and crosses of states 3 and 4.
constexpr TPaletteColor cBlack = 0;
constexpr TPaletteColor cGrey = 8;

} // namespace

void StyleObjectBySign(IGrfObject& Obj, const TCisZnacekRec& Sign)
{
    // The kind picks the branch and the cast then checks for the matching interface; an object
    // that lacks it is left unchanged.
    switch (Obj.GetKind()) {
    case 1:
        if (auto* point = dynamic_cast<IObjPoint*>(&Obj)) {
            point->SetDefLink(Sign.DefLink);
            point->SetDefNumber(Sign.DefNumber);
            point->SetZoomWidth(1.0f);
            point->SetZoomHeight(1.0f);
            point->SetUnits(muMeter);
        }
        break;
    case 2:
        if (auto* line = dynamic_cast<IObjLineDisplay*>(&Obj)) {
            line->SetLineMode(dmCustom);
            line->SetCustomDefLink(Sign.DefLink);
            line->SetCustomDefNumber(Sign.DefNumber);
            line->SetCustomZoomWidth(1.0f);
            line->SetCustomZoomLength(1.0f);
            line->SetCustomUnit(muMeter);
            line->SetCustomLayout(llStretched);
        }
        break;
    case 3:
        if (auto* area = dynamic_cast<IObjAreaDisplay*>(&Obj)) {
            area->SetFillingMode(dmCustom);
            area->SetCustomFillingDefLink(Sign.DefLink);
            area->SetCustomFillingDefNumber(Sign.DefNumber);
            area->SetCustomFillingZoomWidth(1.0f);
            area->SetCustomFillingZoomHeight(1.0f);
            area->SetCustomFillingUnit(muMeter);
            // A second definition number of 0 means the sign has no outline of its own. The
            // outline is then switched off explicitly, so none set earlier remains.
            if (Sign.DefNumber2 != 0) {
                area->SetOutlineMode(dmCustom);
                area->SetCustomOutlineDefLink(Sign.DefLink);
                area->SetCustomOutlineDefNumber(Sign.DefNumber2);
                area->SetCustomOutlineZoomWidth(1.0f);
                area->SetCustomOutlineZoomLength(1.0f);
                area->SetCustomOutlineUnit(muMeter);
                area->SetCustomOutlineLayout(llStretched);
            } else
                area->SetOutlineMode(dmNone);
        }
        break;
    default:
        break;
    }
}

// Attributes, cross-out and expiry are built from the defaults and set whole, so nothing of a
// previous state survives a change. State 3 emphasised, for example, gets a black outline of 1
// pixel at opacity 64, a filling at 0 and a black cross at 64.
void StyleObjectByState(IGrfObject& Obj, int State, bool Emphasised)
{
    TOwnAttribs own = DefaultOwnAttribs();
    // With these flags off, state 0 without emphasis overrides neither outline nor filling, and
    // the sign's own look shows.
    own.UseOutlineWidth = own.UseOutlineColor = own.UseOutlineOpacity = false;
    own.UseFillingColor = own.UseFillingOpacity = false;
    if (State == 1) {
        own.UseFillingOpacity = true;
        own.FillingOpacity = 0;
    } else if (State == 3 || State == 4) {
        own.UseOutlineWidth = true;
        own.OutlineWidth = TMapSize{1.0, muPixel};
        own.UseOutlineColor = true;
        own.OutlineColor = State == 3 ? cBlack : cGrey;
        own.UseFillingOpacity = true;
        own.FillingOpacity = 0;
    }
    if (Emphasised) {
        own.UseOutlineOpacity = true;
        own.UseFillingOpacity = true;
        own.OutlineOpacity = cEmphasisOpacity;
        // States 1, 3 and 4 keep the filling opacity of 0 set above; otherwise emphasis would make
        // their transparent filling visible.
        if (State == 0 || State == 2)
            own.FillingOpacity = cEmphasisOpacity;
    }
    Obj.SetOwnAttribs(own);

    TCrossOut cross = DefaultCrossOut;
    if (State >= 2 && State <= 4) {
        cross.Kind = ckCross;
        cross.LineWidth = TMapSize{2.0, muPixel};
        cross.LineColor = State == 4 ? cGrey : cBlack;
        cross.LineOpacity = 255;
    }
    if (Emphasised)
        cross.LineOpacity = cEmphasisOpacity;
    Obj.SetCrossOut(cross);

    // Expiry is written for every state, so an object leaving state 4 gets the far date back in
    // place of 0.
    Obj.SetExpireTime(State == 4 ? 0 : cSketchExpiry);
}
