/*
 * Builds the records that describe the accident application: its level section and levels, code
 * books with fixed items, and database actions. AccidentLevelSetNow chooses a level set by the
 * installation variant; AccidentLevels turns a set into records, beginning with the four from
 * NetworkLevels and appending the others, each made by AppLevel with the common settings. The
 * functions keep no state and build new lists at every call. Records are tied together by name,
 * the levels to their section through cAccidentSection and the injury classes to their code book
 * through "pZraneni", so these names have to agree.
 */
#include "accidents/data/AccidentAppDefs.h"

#include "accidents/data/AppVariants.h"

// Used both in the section record and in each level that AppLevel makes, so a change here keeps
// the two together.
const QString cAccidentSection = QStringLiteral("Nehody");

// A name is found by its position, so the order must stay that of the intensity types. One name
// too many does not compile, but one too few leaves an empty string at the end without notice.
const std::array<QString, IntenzitaTypeCount> IntenzitaShortNames = {
    QStringLiteral("OA"),  QStringLiteral("Pom"),  QStringLiteral("LN"),     QStringLiteral("TN"),
    QStringLiteral("Bus"), QStringLiteral("Tram"), QStringLiteral("BusMHD"), QStringLiteral("Voz")};

namespace {

// The actions that every editable accident level permits.
const TDBActions cBaseActions{dbaCreate,  dbaPresetCreate, dbaGrfEdit,    dbaTran,      dbaCopy,
                              dbaDelete,  dbaInfo,         dbaDbShow,     dbaDbHistory, dbaDbEdit,
                              dbaGrfExport, dbaShpExport,  dbaDgnExport,  dbaLock,      dbaUnlock};
// Levels whose objects come from elsewhere: look, never change.
const TDBActions cShowOnly{dbaInfo, dbaDbShow};
// Sketch objects keep no history of their records.
const TDBActions cSketchActions = cBaseActions - dbaDbHistory;

const TDroKinds cPoint{1};
// Shared by the section level and the action "A_QxuLap" below, so a change affects both.
const TDroKinds cLine{2};
const TDroKinds cArea{3};
const TDroKinds cPointLineArea{1, 2, 3};
const TDroKinds cAllKinds{1, 2, 3, 4, 5, 6, 7, 8, 9};
const TDroKinds cWithGroups{1, 2, 3, 8};

// Every accident level: in the accident section, kept in step in every file
// of the section, shown up to 1:10000; editing of attributes only where the
// level allows it, nothing else editable.
TGrfAppLevelRec AppLevel(uint16_t Number, const char* Name, const TDroKinds& Kinds, TGrfAppStreetLap StreetLap,
                      TGrfAppTextLabel TextLabel, const QString& Style, const TDBActions& Actions,
                      bool EditAttributes = false)
{
    TGrfAppLevelRec l;
    l.Section = cAccidentSection;
    l.Number = Number;
    // The names contain Czech letters and are passed as UTF-8 bytes, so they need this conversion.
    // The doubled backslashes in the literals are single ones in the text.
    l.Name = QString::fromUtf8(Name);
    l.LevelSync = true;
    l.Kinds = Kinds;
    // Off unless the caller asks for it; levels 23, 24 and 25 do.
    l.AllowEditAttributes = EditAttributes;
    l.AllowEditParams = false;
    l.AllowEditLabelText = false;
    l.AllowMoreElements = false;
    l.StreetLap = StreetLap;
    l.Address = adNone;
    l.TextLabel = TextLabel;
    l.Style = Style;
    l.DefaultScaleRange = TMapScaleRange{0, 10000};
    l.PermitActions = Actions;
    return l;
}

// Nodes get dbaPlaceLabel and sections dbaQxuLap; the other additions are the same for both.
const TDBActions cNodeActions = cBaseActions + dbaPlaceLabel + dbaDocumentsShow + dbaDocumentsEdit + dbaQxuSelect;
const TDBActions cSectionActions =
    cBaseActions + dbaDocumentsShow + dbaDocumentsEdit + dbaQxuLap + dbaQxuSelect;
const TDBActions cPoliceActions = cBaseActions + dbaStnConnect + dbaDocumentsShow + dbaDocumentsEdit;

// Levels 1 to 4: the reduced network and its localisation areas.
TGrfAppLevelRecs NetworkLevels(const char* NetworkGroup, bool ShowOnly)
{
    // ShowOnly replaces the whole action set of all four levels, while their numbers, kinds and
    // styles stay the same.
    const QString group = QString::fromUtf8(NetworkGroup);
    TGrfAppLevelRecs l{
        AppLevel(1, "", cPoint, rlNone, tlAuto, QStringLiteral("1"), ShowOnly ? cShowOnly : cNodeActions),
        AppLevel(2, "", cLine, rlNone, tlAuto, QStringLiteral("2\\0"), ShowOnly ? cShowOnly : cSectionActions),
        AppLevel(3, "Lokalizační plochy\\Uzly lokalizace", cArea, rlNone, tlNone, QStringLiteral("3"),
              ShowOnly ? cShowOnly : cBaseActions),
        AppLevel(4, "Lokalizační plochy\\Úseky lokalizace", cArea, rlNone, tlNone, QStringLiteral("4"),
              ShowOnly ? cShowOnly : cBaseActions)};
    // The first two levels were made without a name and get it here by position, so they have to
    // stay first in the list. The group "Liniová síť QXU" gives "Liniová síť QXU\Uzly" and
    // "Liniová síť QXU\Úseky".
    l[0].Name = group + QStringLiteral("\\Uzly");
    l[1].Name = group + QStringLiteral("\\Úseky");
    return l;
}

} // namespace

TGrfAppLevelSectionRec AccidentLevelSection()
{
    return {cAccidentSection, QStringLiteral("Nehody - aplikační vrstvy"), QString()};
}

TGrfAppLevelRecs AccidentLevels(TAccidentLevelSet Set)
{
    // The three sets share levels 1 to 4. alsA adds 10, alsB adds 11 and 20 to 27, alsC adds 10
    // and 11. The alsC case leaves the switch and is built below it, as would be a value that
    // matches no case.
    switch (Set) {
    case alsA: {
        TGrfAppLevelRecs l = NetworkLevels("Redukovaná liniová síť", false);
        l << AppLevel(10, "Nehody policie", cPoint, rlAuto, tlUser, QStringLiteral("10\\0\\1\\0"), cPoliceActions);
        return l;
    }
    case alsB: {
        // Only this set has the network for viewing alone; the other two pass false and can edit
        // it.
        TGrfAppLevelRecs l = NetworkLevels("Redukovaná liniová síť", true);
        // Level 11 is editable here but not in alsC. Of the sketch levels, 20 keeps dbaDbHistory
        // because it starts from cBaseActions, while 21 to 27 start from cSketchActions and go
        // without it.
        l << AppLevel(11, "Nehody RZV", cPoint, rlNearForceUserCross, tlAuto, QStringLiteral("11\\0"),
                   cBaseActions + dbaPlaceLabel + dbaStnConnect + dbaLots + dbaListLots + dbaDocumentsShow
                       + dbaDocumentsEdit)
          << AppLevel(20, "Zákres\\Místa střetu", cPoint, rlNone, tlAuto, QStringLiteral("20"),
                   cBaseActions + dbaPlaceLabel)
          << AppLevel(21, "Zákres\\Vodorovné značení", cPointLineArea, rlNone, tlAuto, QString(), cSketchActions)
          << AppLevel(22, "Zákres\\Svislé značení", cPoint, rlNone, tlAuto, QString(), cSketchActions)
          << AppLevel(23, "Zákres\\Stopy", cPointLineArea, rlNone, tlAuto, QString(), cSketchActions + dbaPlaceLabel,
                   true)
          << AppLevel(24, "Zákres\\Vozidla", cPointLineArea, rlNone, tlAuto, QString(),
                   cSketchActions + dbaPlaceLabel, true)
          << AppLevel(25, "Zákres\\Pomocná kresba", cAllKinds, rlNone, tlAuto, QString(),
                   cSketchActions + dbaPlaceLabel, true)
          << AppLevel(26, "Zákres\\Pomocné body", cPoint, rlNone, tlAuto, QStringLiteral("26"), cSketchActions)
          << AppLevel(27, "Zákres\\Dopravní zařízení", cWithGroups, rlNone, tlAuto, QString(), cSketchActions);
        return l;
    }
    case alsC:
        break;
    }
    TGrfAppLevelRecs l = NetworkLevels("Liniová síť QXU", false);
    // Levels 10 and 11 keep the numbers they have in the other sets, but not the names. Level 10
    // has tlNone in place of the tlUser of alsA, and level 11 can only be viewed.
    l << AppLevel(10, "Nehody\\Nehody pol. prezidia", cPoint, rlAuto, tlNone, QStringLiteral("10\\0\\1\\0"),
               cPoliceActions)
      << AppLevel(11, "Nehody\\Nehody RZV", cPoint, rlNone, tlNone, QStringLiteral("11"), cShowOnly);
    return l;
}

TAccidentLevelSet AccidentLevelSetNow()
{
    // Tested first, so this variant wins should both tests hold; with neither the result is alsC.
    if (AppVariantZefu())
        return alsA;
    return AppVariantRzv() ? alsB : alsC;
}

QList<TGrfAppCodeBookRec> AccidentCodeBooks()
{
    // The police accident items: code book name, item number and name.
    static const char* const items[][2] = {
        {"p5a", "05a-Lokalita nehody"},
        {"p6", "06-Druh nehody"},
        {"p7", "07-Druh srážky jedoucích vozidel"},
        {"p8", "08-Druh pevné překážky"},
        {"p9", "09-Charakter nehody"},
        {"p10", "10-Zavinění nehody"},
        {"p11", "11-Alkohol u viníka přítomen"},
        {"p12", "12-Hlavní příčiny nehody"},
        {"p15", "15-Druh povrchu vozovky"},
        {"p16", "16-Stav povrchu vozovky v době nehody"},
        {"p17", "17-Stav komunikace"},
        {"p18", "18-Povětrnostní podmínky"},
        {"p19", "19-Viditelnost"},
        {"p20", "20-Rozhledové poměry"},
        {"p21", "21-Dělení komunikace"},
        {"p22", "22-Situování nehody na komunikaci"},
        {"p23", "23-Řízení provozu v době nehody"},
        {"p24", "24-Místní úprava přednosti v jízdě"},
        {"p27", "27-Specifická místa"},
        {"p28", "28-Směrové poměry"},
        {"p29", "29-Kategorie chodce"},
        {"p30", "30-Stav chodce"},
        {"p31", "31-Chování chodce"},
        {"p32", "32-Situace v místě nehody"},
        {"p33c", "33c-Pohlaví osoby"},
        {"p33e", "33e-Státní příslušnost"},
        {"p33f", "33f-Poskytnutí první pomoci"},
        {"p33g", "33g-Následky"},
        {"p35", "35-Místo dopravní nehody"},
        {"p36", "36-Druh pozemní komunikace"},
        {"p39", "39-Druh křižující komunikace"},
        {"p44", "44-Druh vozidla"},
        {"p45a", "45a-Výrobní značka"},
        {"p48a", "48a-Charakteristika vozidla"},
        {"p49", "49-Smyk"},
        {"p50a", "50a-Vozidlo po nehodě"},
        {"p50b", "50b-Únik provozních, přepravovaných hmot"},
        {"p51", "51-Způsob vyproštení osob z vozidla"},
        {"p52", "52-Směr jízdy nebo postavení vozidla na křižovatce"},
        {"p55a", "55a-Kategorie řidiče"},
        {"p57", "57-Stav řidiče"},
        {"p58", "58-Vnější ovlivnění řidiče"},
        {"p59a", "59a-Označení osoby"},
        {"p59b", "59b-Bližší označení osoby"},
    };
    // Sketch codes are built of up to four levels of one byte each.
    constexpr int64_t cSketchMax = 4294967295LL;
    QList<TGrfAppCodeBookRec> books;
    // Each pair becomes one book with its item text under a common group: "p6" gives
    // "Nehoda\06-Druh nehody". The numeric fields stay zero, unlike those of the two sketch books
    // below.
    for (const auto& item : items)
        books << TGrfAppCodeBookRec{QString::fromUtf8(item[0]), QString(),
                                    QStringLiteral("Nehoda\\") + QString::fromUtf8(item[1]), 0, 0, 0};
    // The limit of the sketch books is 256 to the fourth power less one, that is four bytes of 255
    // each. It does not fit a signed 32-bit number, hence the 64-bit constant.
    books << TGrfAppCodeBookRec{QStringLiteral("pZraneni"), QString(), QStringLiteral("Nehoda\\Rozsah zranění"), 0, 0, 0}
          << TGrfAppCodeBookRec{QStringLiteral("Stopy"), QString(), QStringLiteral("Zákres\\Stopy"), 0, cSketchMax, 4}
          << TGrfAppCodeBookRec{QStringLiteral("Vozidla"), QString(), QStringLiteral("Zákres\\Vozidla"), 0, cSketchMax, 4};
    return books;
}

// The fixed items belong to one book alone, "pZraneni", which AccidentCodeBooks creates; the name
// must be the same in both functions.
QList<TGrfAppCodeFixedItemRec> AccidentCodeFixItems()
{
    // The classes of the injuries of an accident, its worst one deciding.
    static const char* const classes[] = {"Neurčeno", "Nehoda se smrtelným zraněním", "Nehoda s těžkým zraněním",
                                          "Nehoda s lehkým zraněním", "Nehoda bez zranění"};
    QList<TGrfAppCodeFixedItemRec> items;
    // Codes follow the order of the texts, from 0 for "Neurčeno" and 1 for a fatal accident to 4
    // for one without injury. Inserting or moving a text therefore shifts the codes after it.
    int64_t code = 0;
    for (const char* text : classes)
        items << TGrfAppCodeFixedItemRec{QStringLiteral("pZraneni"), 0, code++, QString::fromUtf8(text), nullptr};
    return items;
}

QList<TDbActionRec> AccidentDbActions()
{
    // Both actions use the same set, so they appear in the same places.
    const TDbActionAddTo addTo{TDbActionAddType::atMenu, TDbActionAddType::atObjects, TDbActionAddType::atPopup};
    TDbActionRec lap;
    lap.Name = QStringLiteral("A_QxuLap");
    lap.Caption = QStringLiteral("Připojení k ul. síti");
    lap.Mode = damButton;
    lap.Icon = 152;
    lap.IconCheck = 298;
    lap.ShortCut = QStringLiteral("Shift+Ctrl+A");
    lap.CountTest = dacOne;
    lap.LevelTest = dalWork;
    // Restricts the action to lines, the kind of the section level 2.
    lap.Kinds = cLine;
    lap.FileAcces = dafReadWrite;
    lap.AddTo = addTo;
    // Kinds and ShortCut are not set for this action and keep the defaults of TDbActionRec. It
    // also differs from the first in its count test, dacMore instead of dacOne.
    TDbActionRec select;
    select.Name = QStringLiteral("A_QxuSelect");
    select.Caption = QStringLiteral("Vybrat nehody pro vybraný úsek nebo křižovatku redukované sítě");
    select.Mode = damButton;
    select.Icon = 23;
    select.IconCheck = 0;
    select.CountTest = dacMore;
    select.LevelTest = dalWork;
    select.FileAcces = dafReadWrite;
    select.AddTo = addTo;
    return {lap, select};
}
