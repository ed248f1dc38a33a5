/*
 * Shows the record of a junction, a road lap or a road in a paged dialog and takes over what the
 * user may change. Each constructor builds its pages, FormShow fills the fields from FRec and the
 * road-network layer, and OKBtnClick puts the confirmed input back. The pages of laps and location
 * are computed by callbacks when they are first shown, since they query the layers. Lengths and
 * names come from the layers, so they are 0 or empty when the layer is absent.
 * RegisterRdnRecordDialogs offers the dialogs by class name, with the record handed over in a
 * parameter map.
 */
#include "kernel/layers/roads/gui/RdnRecordDlgs.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/PageControl.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/networks/NetLayers.h"
#include "kernel/layers/roads/RdnDialogClasses.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/StreetNetTables.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"
#include "kernel/objects/ObjLine.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Null without a map; the caller has to test it before asking for a layer.
ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }
using netlayers::RdnLayer;

// Read-only in every case, so these fields display values and never feed the record. With Decimals
// above 0 the number is a float with that many fixed places; with 0 it is an integer.
TcrNumericEdit* NumberEdit(QWidget* Parent, const char* Name, int Decimals)
{
    auto* e = new TcrNumericEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetNumberType(Decimals > 0 ? ntFloat : ntInteger);
    if (Decimals > 0) {
        e->SetDisplayFormat(ffFixed);
        e->SetDecimal(Decimals);
    }
    e->SetReadOnly(true);
    return e;
}

TcrComboBox* ListCombo(QWidget* Parent, const char* Name, const QStringList& Items, int Selected)
{
    auto* c = new TcrComboBox(Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->addItems(Items);
    // An index outside the list selects nothing instead of a wrong entry: with three items, 0 to 2
    // are accepted, and 3 becomes -1. The dialogs start at -1 and choose the entry in FormShow.
    c->setCurrentIndex(Selected >= 0 && Selected < Items.size() ? Selected : -1);
    return c;
}

// Keeps the order of the array, so a list index equals the enum value that the dialogs cast from
// and to. Sorting the captions would break that match.
template <size_t N>
QStringList Captions(const std::array<QString, N>& Names)
{
    return QStringList(Names.begin(), Names.end());
}

// The areas a line object runs through, or Missing without the object.
QString LineAreas(const IGrfObjectPtr& Obj, const QString& Missing)
{
    QStringList lines;
    // The cast also fails for an object that is no line, so such an object gives the Missing text
    // just like a null pointer.
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
        AppendAreaIntersections(lines, line->GetElements());
    else
        lines << Missing;
    return lines.join(u'\n');
}

// The pages of the laps (captioned LapCaption) and of the location (the
// sheet Location named LocationName), computed when first shown, then the
// comment and history pages.
template <class TDlg>
void AddComputedPages(TDlg& D, const QString& LapCaption, TcrPage*& Location, const char* LocationName,
                      const std::function<void()>& LapShow, const std::function<void()>& LocationShow)
{
    // The page pointer for the location is passed by reference because its member differs:
    // TRoadDlg uses IntersectionSht, the other two LocalizationSht. LapSht, LapsEdi and
    // IntersectionEdi must carry the same names in every dialog that uses this template.
    D.LapSht = D.AddMemoPage("LapSht", LapCaption, "LapsEdi", D.LapsEdi, LapShow);
    Location =
        D.AddMemoPage(LocationName, QStringLiteral("Umístění"), "IntersectionEdi", D.IntersectionEdi, LocationShow);
    D.AddCommentPages();
}

QGridLayout* Grid(TcrPage* Page)
{
    // Giving the page's widget as parent also installs the grid as its layout, so this may be
    // called once per page.
    return new QGridLayout(Page->widget());
}

} // namespace

// --- the junction -----------------------------------------------------------------------------

TJunctionDlg::TJunctionDlg(QWidget* Owner) : TRdnRecordDlg(Owner)
{
    NameDialog(QStringLiteral("JunctionDlg"), QStringLiteral("Uzel silniční sítě"));
    {
        QWidget* p = MainSht->widget();
        NumberEdi = ShownEdit(p, "NumberEdi");
        NameEdi = ShownEdit(p, "NameEdi");
        CharacterEdi = ListCombo(p, "CharacterEdi", Captions(JunctionCharacterNames), -1);
        // Marks the field as required; OKBtnClick enforces it.
        CharacterEdi->SetIndicateAsRequired(true);
        QGridLayout* grid = Grid(MainSht);
        AddRow(grid, 0, QStringLiteral("Uzel"), NumberEdi);
        AddRow(grid, 1, QStringLiteral("Název"), NameEdi);
        AddRow(grid, 2, QStringLiteral("Charakter"), CharacterEdi);
        // The empty row below the last field takes the spare height, which keeps the fields
        // together at the top.
        grid->setRowStretch(3, 1);
    }
    // The callbacks capture this and run later, when the user opens a page; FRec is read at that
    // time, not here.
    AddComputedPages(*this, QStringLiteral("Ramena"), LocalizationSht, "LocalizationSht", [this] { LapShtShow(); },
                     [this] { LocalizationShtShow(); });
    Finish([this] { return OKBtnClick(); });
}

TJunctionDlg::~TJunctionDlg() = default;

bool TJunctionDlg::Execute(TJunctionRec& Rec, bool Edit)
{
    return ExecuteRecord<TJunctionDlg>(Rec, Edit);
}

void TJunctionDlg::FormShow()
{
    PageControl->SetActivePage(MainSht);
    ShowComment();
    NumberEdi->setText(QString::number(FRec.JunctionNumber));
    // A junction within one road shows that road once, and otherwise both are joined: 35 and 35
    // give "35", 35 and 150 give "35 - 150".
    NameEdi->setText(FRec.MainRoadNumber == FRec.SecondRoadNumber
                         ? FRec.MainRoadNumber
                         : FRec.MainRoadNumber + QStringLiteral(" - ") + FRec.SecondRoadNumber);
    const int c = int(FRec.JunctionCharacter);
    // A character beyond the known captions leaves the list without a selection, and OKBtnClick
    // then asks for a choice.
    CharacterEdi->setCurrentIndex(c < JunctionCharacterCount ? c : -1);
}

void TJunctionDlg::LapShtShow()
{
    // FLaps remembers that the text has been made, so the layer is queried at the first showing
    // and not at each change of page. Without the layer only the heading appears.
    ShowOnce(FLaps, *LapsEdi, [this] {
        QStringList lines{QStringLiteral("Ramena křižovatky: ")};
        if (const std::shared_ptr<ILayerRdn> rdn = RdnLayer()) {
            TRoadLapsInfo arms;
            rdn->JunctionShoulder(FRec.JunctionNumber, arms);
            for (const TRoadLapInfo& arm : arms)
                lines << QStringLiteral("  ") + arm.RoadNumber + QStringLiteral(" (") + RoadLapToStr(arm.RoadLap) +
                             u')';
        }
        return lines;
    });
}

void TJunctionDlg::LocalizationShtShow()
{
    ShowLocation(FIntersections, *IntersectionEdi, [this] {
        const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
        // A missing layer and a missing object both end as null here and give the same error text.
        const IGrfObjectPtr obj = rdn ? rdn->JunctionObj(FRec.JunctionNumber) : nullptr;
        QStringList lines;
        if (!obj)
            lines << QStringLiteral("Chyba: Neexistuje objekt křižovatky uliční sítě!");
        else
            AppendAreaLocations(lines, obj);
        return lines.join(u'\n');
    });
}

bool TJunctionDlg::OKBtnClick()
{
    // Refuses -1, nothing selected, and also 0, the first entry of the list. The test comes before
    // any write, so a refused confirmation leaves FRec untouched.
    if (CharacterEdi->currentIndex() <= 0) {
        MessageWarningFmt(QStringLiteral("Charakter silničního uzlu musí být zadán!"), {});
        // The page is brought to the front before the field gets the focus, since the user may
        // have pressed OK on another page, where the field can't be seen.
        PageControl->SetActivePage(MainSht);
        CharacterEdi->setFocus();
        return false;
    }
    // The reverse of the cast in FormShow: the list index is the enum value. Only values from 1 up
    // get here.
    FRec.JunctionCharacter = TJunctionCharacter(CharacterEdi->currentIndex());
    ConfirmComment();
    return true;
}

// --- the road lap -------------------------------------------------------------------------------

TRoadLapDlg::TRoadLapDlg(QWidget* Owner) : TRdnRecordDlg(Owner)
{
    NameDialog(QStringLiteral("RoadLapDlg"), QStringLiteral("Úseky silniční sítě"));
    {
        QWidget* p = MainSht->widget();
        Junction1Edi = ShownEdit(p, "Junction1Edi");
        Junction2Edi = ShownEdit(p, "Junction2Edi");
        RoadNameEdi = ShownEdit(p, "RoadNameEdi");
        RoadNumberEdi = ShownEdit(p, "RoadNumberEdi");
        RoadCharEdi = ShownEdit(p, "RoadCharEdi");
        RoadDirectionEdi = ShownEdit(p, "RoadDirectionEdi");
        RoadClassEdi = ListCombo(p, "RoadClassEdi", Captions(RdnRoadClassNames), -1);
        RoadClassEdi->SetReadOnly(true);
        InterEdi = ShownEdit(p, "InterEdi");
        QGridLayout* grid = Grid(MainSht);
        // The caption and its field take the first two columns. The dot and the second junction
        // are placed by hand in columns 2 and 3, so that the pair reads as one lap number.
        AddRow(grid, 0, QStringLiteral("Číslo"), Junction1Edi);
        grid->addWidget(new QLabel(QStringLiteral("•"), p), 0, 2);
        grid->addWidget(Junction2Edi, 0, 3);
        AddRow(grid, 1, QStringLiteral("Název"), RoadNameEdi, 0, 3);
        AddRow(grid, 2, QStringLiteral("Silnice"), RoadNumberEdi);
        grid->addWidget(RoadCharEdi, 2, 2);
        AddRow(grid, 2, QStringLiteral("směr"), RoadDirectionEdi, 3);
        AddRow(grid, 3, QStringLiteral("Třída silnice"), RoadClassEdi, 0, 3);
        AddRow(grid, 4, QStringLiteral("Mezinárodní tahy"), InterEdi, 0, 3);
        grid->setRowStretch(5, 1);
    }
    ParametrySht = AddPage(PageControl, "ParametrySht", QStringLiteral("Staničení"));
    {
        QWidget* p = ParametrySht->widget();
        // All the values on this page are for display: the number fields are read-only and the
        // check boxes disabled, also when the record is open for editing.
        MapLengthEdi = NumberEdit(p, "MapLengthEdi", 2);
        LengthEdi = NumberEdit(p, "LengthEdi", 2);
        // Bounds the length shown to 0 to 100000 m. FormShow sets the value after these limits are
        // in place.
        LengthEdi->SetMinValue(0);
        LengthEdi->SetMaxValue(100000);
        StatIncludeEdi = new TcrCheckBox(QStringLiteral("Započítat do staničení"), p);
        StatIncludeEdi->setObjectName(QStringLiteral("StatIncludeEdi"));
        StatIncludeEdi->setEnabled(false);
        RoadOrderEdi = NumberEdit(p, "RoadOrderEdi", 0);
        Stat1Edi = NumberEdit(p, "Stat1Edi", 2);
        Stat2Edi = NumberEdit(p, "Stat2Edi", 2);
        StatSwapEdi = new TcrCheckBox(QStringLiteral("Započítat opačně"), p);
        StatSwapEdi->setObjectName(QStringLiteral("StatSwapEdi"));
        StatSwapEdi->setEnabled(false);
        QGridLayout* grid = Grid(ParametrySht);
        AddRow(grid, 0, QStringLiteral("Mapová délka"), MapLengthEdi);
        grid->addWidget(new QLabel(QStringLiteral("m"), p), 0, 2);
        AddRow(grid, 1, QStringLiteral("Délka z staničení"), LengthEdi);
        grid->addWidget(new QLabel(QStringLiteral("m"), p), 1, 2);
        grid->addWidget(StatIncludeEdi, 2, 1);
        AddRow(grid, 3, QStringLiteral("Pořadí v silnici"), RoadOrderEdi);
        AddRow(grid, 4, QStringLiteral("Staničení"), Stat1Edi);
        grid->addWidget(new QLabel(QStringLiteral("_"), p), 4, 2);
        grid->addWidget(Stat2Edi, 4, 3);
        grid->addWidget(new QLabel(QStringLiteral("m"), p), 4, 4);
        grid->addWidget(StatSwapEdi, 5, 1);
        grid->setRowStretch(6, 1);
    }
    AddComputedPages(*this, QStringLiteral("Úseky"), LocalizationSht, "LocalizationSht", [this] { LapShtShow(); },
                     [this] { LocalizationShtShow(); });
    Finish([this] { return OKBtnClick(); });
}

TRoadLapDlg::~TRoadLapDlg() = default;

bool TRoadLapDlg::Execute(TRoadLapRec& Rec, bool Edit)
{
    return ExecuteRecord<TRoadLapDlg>(Rec, Edit);
}

// Fills the fields from FRec, apart from the lap's name, which the road-network layer puts
// together and which stays empty without it.
void TRoadLapDlg::FormShow()
{
    PageControl->SetActivePage(MainSht);
    ShowComment();
    Junction1Edi->setText(QString::number(FRec.RoadLap.Junction1));
    Junction2Edi->setText(QString::number(FRec.RoadLap.Junction2));
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    RoadNameEdi->setText(rdn ? rdn->RoadlapName(FRec.RoadLap, true) : QString());
    RoadNumberEdi->setText(FRec.RoadNumber);
    RoadCharEdi->setText(FRec.RoadChar);
    // The direction is an index into the caption table and is checked against its size, so an
    // unknown value shows an empty field instead of reading past the end.
    RoadDirectionEdi->setText(FRec.RoadDirection < TrafficDirectionNames.size() ? TrafficDirectionNames[FRec.RoadDirection]
                                                                                 : QString());
    const int cls = int(FRec.RoadClass);
    // An unknown class leaves the list empty instead of showing a wrong one.
    RoadClassEdi->setCurrentIndex(cls < RdnRoadClassCount ? cls : -1);
    InterEdi->setText(RoadLapInterToStr(FRec));
    RoadOrderEdi->SetValue(FRec.RoadOrder);
    MapLengthEdi->SetValue(FRec.MapLength);
    LengthEdi->SetValue(FRec.Length);
    Stat1Edi->SetValue(double(FRec.Stat.Stat1));
    Stat2Edi->SetValue(double(FRec.Stat.Stat2));
    StatIncludeEdi->setChecked(FRec.StatInclude);
    StatSwapEdi->setChecked(FRec.Stat.Swap);
}

void TRoadLapDlg::LapShtShow()
{
    ShowOnce(FLaps, *LapsEdi, [this] {
        const ILayerMgrPtr layers = Layers();
        // The lines come from the street-network layer, not from the road network: a road lap is
        // listed as the street laps it runs over. Without that layer a single message replaces the
        // whole list.
        const std::shared_ptr<ILayerStn> stn = layers ? layers->GetStn() : nullptr;
        // The list type is spelled out because both returns of the lambda must have the same type
        // for it to be deduced.
        if (!stn)
            return QStringList{QStringLiteral("Vrstva uliční sítě nenalezena!")};
        QStringList lines{QStringLiteral("Uliční úseky: ")};
        TStreetLapsInfo laps;
        stn->RoadLapLaps(FRec.RoadLap, laps);
        for (const TStreetLapInfo& lap : laps) {
            TStreetLapRec rec;
            stn->StreetLapRec(lap.StreetLap, rec);
            // Each street lap takes two lines. For crossings 12 and 17, a length written as 84 and
            // both flags set, the first is "12 - 17 (84 m) inv stat" and the second the indented
            // name.
            QString line = QString::number(lap.StreetLap.Crossing1) + QStringLiteral(" - ") +
                           QString::number(lap.StreetLap.Crossing2) + QStringLiteral(" (") + WholeMetres(rec.Length) +
                           QStringLiteral(" m)");
            if (rec.StreetInventory)
                line += QStringLiteral(" inv");
            if (rec.StatInclude)
                line += QStringLiteral(" stat");
            QString name;
            stn->StreetLapName(lap.StreetLap, true, name);
            lines << line << QStringLiteral("    ") + name;
        }
        lines << QString();
        // The totals are asked from the layer for the whole road lap, one per length type, and are
        // not added up from the lines above. The captions are UTF-8 literals with accents, hence
        // fromUtf8.
        const auto sum = [&](const char* Caption, TStreetLengthType Type) {
            lines << LengthLine(QString::fromUtf8(Caption), stn->RoadLapLength(FRec.RoadLap, Type));
        };
        sum("Inventární délka: ", slInventory);
        sum("Délka staničení: ", slStationing);
        sum("Celková délka: ", slTotal);
        sum("Mapová délka: ", slMap);
        return lines;
    });
}

void TRoadLapDlg::LocalizationShtShow()
{
    ShowLocation(FIntersections, *IntersectionEdi, [this] {
        const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
        // Null stands for a missing layer as well as a missing object, and LineAreas answers both
        // with the error text.
        return LineAreas(rdn ? rdn->RoadlapObj(FRec.RoadLap) : nullptr,
                         QStringLiteral("Chyba: Neexistuje objekt úseku silniční sítě!"));
    });
}

// Nothing on the other pages can be edited, so only the comment is confirmed and there is no input
// to refuse.
bool TRoadLapDlg::OKBtnClick()
{
    ConfirmComment();
    return true;
}

// --- the road -------------------------------------------------------------------------------------

TRoadDlg::TRoadDlg(QWidget* Owner) : TRdnRecordDlg(Owner)
{
    NameDialog(QStringLiteral("RoadDlg"), QStringLiteral("Silnice"));
    {
        QWidget* p = MainSht->widget();
        NumberEdi = ShownEdit(p, "NumberEdi");
        RoadClassEdi = ListCombo(p, "RoadClassEdi", Captions(RdnRoadClassNames), -1);
        RoadClassEdi->SetReadOnly(true);
        LengthStatEdi = NumberEdit(p, "LengthStatEdi", 2);
        LengthTotalEdi = NumberEdit(p, "LengthTotalEdi", 2);
        LengthMapEdi = NumberEdit(p, "LengthMapEdi", 2);
        QGridLayout* grid = Grid(MainSht);
        // The lambda places a row and moves the counter on, so fields can be added or reordered
        // without renumbering. Five calls use rows 0 to 4 and leave row = 5 for the stretch below
        // them.
        int row = 0;
        const auto add = [&](const QString& Caption, QWidget* W, bool Metres) {
            AddRow(grid, row, Caption, W);
            if (Metres)
                grid->addWidget(new QLabel(QStringLiteral("m"), p), row, 2);
            ++row;
        };
        add(QStringLiteral("Název silnice"), NumberEdi, false);
        add(QStringLiteral("Třída silnice"), RoadClassEdi, false);
        add(QStringLiteral("Délka staničení"), LengthStatEdi, true);
        add(QStringLiteral("Celková délka"), LengthTotalEdi, true);
        add(QStringLiteral("Mapová délka"), LengthMapEdi, true);
        grid->setRowStretch(row, 1);
    }
    AddComputedPages(*this, QStringLiteral("Úseky"), IntersectionSht, "IntersectionSht", [this] { LapShtShow(); },
                     [this] { IntersectionShtShow(); });
    Finish([this] { return OKBtnClick(); });
}

TRoadDlg::~TRoadDlg() = default;

bool TRoadDlg::Execute(TRoadRec& Rec, bool Edit)
{
    return ExecuteRecord<TRoadDlg>(Rec, Edit);
}

void TRoadDlg::FormShow()
{
    PageControl->SetActivePage(MainSht);
    ShowComment();
    NumberEdi->setText(FRec.RoadNumber);
    const int cls = int(FRec.RoadClass);
    RoadClassEdi->setCurrentIndex(cls < RdnRoadClassCount ? cls : -1);
    const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
    // The record doesn't supply the lengths; the layer works them out for the road number each
    // time the form is shown. Without the layer they read 0.
    LengthStatEdi->SetValue(rdn ? rdn->RoadLength(FRec.RoadNumber, rlStationing) : 0.0);
    LengthTotalEdi->SetValue(rdn ? rdn->RoadLength(FRec.RoadNumber, rlTotal) : 0.0);
    LengthMapEdi->SetValue(rdn ? rdn->RoadLength(FRec.RoadNumber, rlMap) : 0.0);
}

void TRoadDlg::LapShtShow()
{
    ShowOnce(FLaps, *LapsEdi, [this] {
        QStringList lines{QStringLiteral("Úseky: ")};
        if (const std::shared_ptr<ILayerRdn> rdn = RdnLayer()) {
            // The layer delivers only the laps' keys and short data, so the full record is fetched
            // lap by lap for the length and the stationing flag. Each lap gives two lines, the
            // second holding its indented name.
            TRoadLapsInfo laps;
            rdn->RoadLaps(FRec.RoadNumber, laps);
            for (const TRoadLapInfo& lap : laps) {
                TRoadLapRec rec;
                rdn->RoadlapRec(lap.RoadLap, rec);
                QString line =
                    RoadLapToStr(lap.RoadLap) + QStringLiteral(" (") + WholeMetres(rec.Length) + QStringLiteral(" m)");
                if (rec.StatInclude)
                    line += QStringLiteral(" stan");
                lines << line << QStringLiteral("    ") + rdn->RoadlapName(lap.RoadLap, false);
            }
            // As in the lap dialog, the totals come from the layer by length type and not from the
            // laps listed. They are inside the layer test, so without it only the heading is
            // returned.
            const auto length = [&](const char* Caption, TRoadLengthType Type) {
                return LengthLine(QString::fromUtf8(Caption), rdn->RoadLength(FRec.RoadNumber, Type));
            };
            lines << QString() << length("Délka staničení: ", rlStationing) << length("Celková délka: ", rlTotal)
                  << length("Mapová délka: ", rlMap);
        }
        return lines;
    });
}

void TRoadDlg::IntersectionShtShow()
{
    ShowLocation(FIntersections, *IntersectionEdi, [this] {
        const std::shared_ptr<ILayerRdn> rdn = RdnLayer();
        // A road is tested as a line object too; without a layer, an object or a line the message
        // takes the place of the areas.
        return LineAreas(rdn ? rdn->RoadObj(FRec.RoadNumber) : nullptr, QStringLiteral("Grafický polis nenalezen!"));
    });
}

// The class and the lengths are read-only, so confirming takes over the comment alone and can't be
// refused.
bool TRoadDlg::OKBtnClick()
{
    ConfirmComment();
    return true;
}

// --- registration -----------------------------------------------------------------------------------

namespace {

// Ties a class name to a dialog and the record type it works on. The lambda captures nothing,
// since both types are fixed at compile time, so the registration may outlive this call.
template <class TDlg, class TRec>
void RegisterDialog(const QString& ClassName)
{
    RegisterClassCreator(ClassName, [](QVariantMap& Params) {
        TRec* rec = RdnParamRecord<TRec>(Params);
        // Params carries a pointer to the caller's record, which therefore must live until the
        // dialog is done. Without a record the answer is false and no dialog opens; a missing edit
        // flag reads as false and opens the record for viewing.
        return rec && TDlg::Execute(*rec, Params.value(RdnParamEdit).toBool());
    });
}

} // namespace

// Each dialog must be paired with the record type its Execute takes. The callers have to put that
// same type into Params under the class name given here.
void RegisterRdnRecordDialogs()
{
    RegisterDialog<TJunctionDlg, TJunctionRec>(JunctionDlgClass);
    RegisterDialog<TRoadLapDlg, TRoadLapRec>(RoadLapDlgClass);
    RegisterDialog<TRoadDlg, TRoadRec>(RoadDlgClass);
}
