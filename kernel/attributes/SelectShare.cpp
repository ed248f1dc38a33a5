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
        if (FirstOnly)
            break;
    }
    return out;
}

bool TSelectShares::Test(IGrfObject& Obj, const TLines& Area)
{
    const double share = Obj.InArea(Area);
    if (!SelectShareTaken(FRule, share))
        return false;
    const TGrfIdt idt = Obj.GetIdt();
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
    for (const TGrfIdt& idt : FOrder)
        Set.Insert(idt, Share(idt));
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
