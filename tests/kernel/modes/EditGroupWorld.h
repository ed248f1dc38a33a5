#pragma once
// The group edit mode as the program runs it (see EditElementsWorld.h), made
// by the dispatcher through its class name over a group of real lines and
// groups; the active window shows 200 × 200 pixels of one metre around O, so
// the hit tolerance is 5 m.
#include "EditElementsWorld.h"

#include "kernel/display/PaintMgr.h"
#include "kernel/modes/EditGroupMode.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjLine.h"

namespace editgroupworld {

using namespace editworld;
using editelementsworld::EditElementsWorld;

class GroupMode : public EditElementsWorld<TOmEditGroup>
{
public:
    static inline const TMapCoordF O{1020, 2020};

    void SetUp() override
    {
        EditElementsWorld::SetUp();
        RegisterObjGroup();
        // Objects draw only with the painting service.
        Painting = TPaintMgr::Create(nullptr);
        Map->SetPaint(Painting);
        RegisterEditGroupModeClass();
        QVariantMap params{{QStringLiteral("Mode"), int(omEditGroup)}};
        ASSERT_TRUE(RunClassCreator(QStringLiteral("TOmEditGroup"), params, QStringLiteral("test")));
    }
    void TearDown() override
    {
        RegisterClassCreator(QStringLiteral("TOmEditGroup"), nullptr);
        Map->SetPaint(nullptr);
        EditElementsWorld::TearDown();
    }
    // A line of kind 2 numbered Number along Y from X1 to X2.
    static IGrfObjectPtr Line(int32_t Number, double Y, double X1, double X2)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(TGrfIdt::Make(2, 1, 0, Number));
        line->SetLayerType(ltGrf);
        line->SetElements({TDynCoordFArray{{Y, X1}, {Y, X2}}});
        return std::dynamic_pointer_cast<IGrfObject>(line);
    }
    static std::shared_ptr<tObjGroup> Group(int32_t Number, const TGrfObjects& Members)
    {
        auto group = NewMapObject<tObjGroup>();
        group->SetIdt(TGrfIdt::Make(8, 1, 0, Number));
        group->SetLayerType(ltGrf);
        for (const IGrfObjectPtr& m : Members)
            group->ObjectAdd(m);
        return group;
    }
    // Five lines numbered 1 to 5 at positions 0 to 4: the first four pass
    // through O, the last one lies 60 m above it.
    static std::shared_ptr<tObjGroup> FiveLines()
    {
        return Group(100, {Line(1, 1020, 2000, 2040), Line(2, 1020, 2010, 2030), Line(3, 1020, 2015, 2060),
                           Line(4, 1020, 1990, 2025), Line(5, 1080, 2000, 2040)});
    }
    // The running group mode editing Group.
    std::shared_ptr<TOmEditGroup> StartGroup(const std::shared_ptr<tObjGroup>& Group, TDBAction Action = dbaGrfEdit)
    {
        Omd->ModeActivate(omEditGroup, Action);
        auto mode = std::dynamic_pointer_cast<TOmEditGroup>(Omd->RunningActiveMode());
        if (mode && Group) {
            InTable(Group, Layer->ActiveTable());
            mode->SetGrfObject(std::dynamic_pointer_cast<IGrfObject>(Group));
        }
        return mode;
    }
    // The object and every member within it in Table, the work table, so
    // that they draw in its configuration.
    static void InTable(const std::shared_ptr<IGrfObject>& Obj, const TIdaFullName& Table)
    {
        Obj->SetTable(Table);
        if (const auto group = std::dynamic_pointer_cast<IObjGroup>(Obj))
            for (const IGrfObjectPtr& m : group->GetObjects())
                InTable(m, Table);
    }
    // The numbers of the members in drawing order; a sub-group shows as its
    // number followed by its members' in brackets.
    static QString Order(const std::shared_ptr<IObjGroup>& Group)
    {
        QStringList parts;
        for (const IGrfObjectPtr& m : Group->GetObjects()) {
            QString text = QString::number(m->GetIdt().Number);
            if (const auto sub = std::dynamic_pointer_cast<IObjGroup>(m))
                text += QLatin1Char('(') + Order(sub) + QLatin1Char(')');
            parts << text;
        }
        return parts.join(QLatin1Char(' '));
    }
    static std::vector<int> Sorted(std::vector<int> V)
    {
        std::sort(V.begin(), V.end());
        return V;
    }

    std::shared_ptr<TPaintMgr> Painting;
};

} // namespace editgroupworld
