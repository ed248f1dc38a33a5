#pragma once
// What the selections by an area and by land plots share: the rules by
// which an object's share inside the clip area takes it, the texts of the
// rule list, the object kinds they read in their order, the levels of the
// active file, the bands along a street's line, and the candidate test
// that gathers the shares of the objects taken. Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/base/GrfIdt.h"

#include <QList>
#include <QStringList>
#include <map>
#include <memory>
#include <tuple>

class IGrfFile;
class IGrfObject;
class ILayerGRF;
class ISelectFile;
class QComboBox;

// Whether a share taken by rule Rule (the index of the rule list) takes
// the object; any other index takes nothing.
bool SelectShareTaken(int Rule, double Share);
// The texts of the rule list, by index.
const QStringList& SelectShareRuleTexts();
// Fills a combo box with the rules and chooses Rule.
void FillSelectShareRules(QComboBox& Box, int Rule);
// The object kinds read, in the order they are read.
const TGrfKinds& SelectShareKinds();
// The level numbers of the active file's levels; empty without them.
QList<uint16_t> ActiveLevelNumbers(ILayerGRF& Layer);
// One band of width 2 × Distance around each element of Line (an object
// made of lines), or around its first element only with FirstOnly.
TLines LineBands(IGrfObject& Line, double Distance, bool FirstOnly);

// The objects taken with their shares, each once: an object met again
// adds its share to the one it has, at most 1.
class TSelectShares
{
public:
    explicit TSelectShares(int Rule) : FRule(Rule) {}
    // Tests Obj against Area; true when it was taken.
    bool Test(IGrfObject& Obj, const TLines& Area);
    int Count() const { return int(FOrder.size()); }
    double Share(const TGrfIdt& Idt) const;
    // Makes every object taken the content of Set, in the order first taken.
    void InsertInto(ISelectFile& Set) const;

private:
    int FRule;
    QList<TGrfIdt> FOrder;
    using TKey = std::tuple<uint8_t, uint16_t, int32_t, int32_t>;
    static TKey KeyOf(const TGrfIdt& Idt) { return {Idt.Kind, Idt.Level, Idt.Specif, Idt.Number}; }
    std::map<TKey, double> FShares;
};

// Reads the objects of File (of the kinds above, on Levels) whose rectangle
// meets the bounding rectangle of Area, with the progress caption of the
// intersections, or those of Selection instead when it is given, and tests
// each into Shares.
TReadResult ReadShares(IGrfFile& File, ISelectFile* Selection, const QList<uint16_t>& Levels, const TLines& Area,
                       TSelectShares& Shares);

// The run of the dialogs of this kind: the modal show through the
// application's dialog runner, the state filled on the first show and
// stored on every hide.
class TShareSelectForm : public TxForm
{
public:
    using TxForm::TxForm;
    bool DoExecute() override;
    virtual void FormShow() = 0;
    virtual void FormHide() = 0;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    // The dialog has been filled.
    bool FRun = false;
};
