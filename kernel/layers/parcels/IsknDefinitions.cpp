// The definitions of the cadastre's exchange blocks, one description each in
// the blocks' order: its fields (the shared leading history where it has one),
// its indexes and, for sixteen blocks, its predefined browser columns. The
// names, types, sizes, modes, captions and orders are those the stored tables
// are compared with; misprints of the published format (STAT captioned
// "Okres", the VLA indexes over TEL_ID) are kept, since stored tables carry
// them.
#include "kernel/layers/parcels/IsknDefinitionRows.h"

#include <string_view>

namespace iskn {

namespace {

// The history without the identifier, and the whole history before Own.
const TFieldRows H6 = {StavDat, DatumVzniku, DatumZaniku, PriznakKontextu, RizeniIdVzniku, RizeniIdZaniku};
// Own starts at the eighth field, after ID and the six rows of H6. CABU and BDP keep no identifier
// and put H6 straight before their own fields, and RJPV stores VERZE between ID and H6, so those
// three join the parts themselves instead of calling this.
TFieldRows History(const TFieldRows& Own) { return Cat({{IdField}, H6, Own}); }

// Fields of the code books and of several register blocks.
constexpr TFieldRow Kod(TidaFieldType Type, const char* Caption = "Kód") { return Field("KOD", Type, Caption); }
// For code books keyed by letters rather than numbers: TYPRIZ and DUL with 3 characters, TYPRAV
// with 4, TYPUCA with 2. The field name stays KOD, so KodKey and CodeColumns work for textual and
// numeric codes alike.
constexpr TFieldRow KodText(uint16_t Size, const char* Caption = "Kód") { return Text("KOD", Size, Caption); }
// The size is part of the stored format and differs by table, from 20 characters in KRAJE to 60 in
// DRUPOZ. CodeColumns finds this field by its name NAZEV, so a code book that names it otherwise
// would get it treated as one of the remaining fields.
constexpr TFieldRow Nazev(uint16_t Size, const char* Caption = "Název") { return Text("NAZEV", Size, Caption); }
// Sizes run from 2 characters in ZDPAZE to 16 in ZPVYPO. The field has no fixed place: it follows
// the validity in TYPBUD, while in LISTIN it stands in the middle of the list.
constexpr TFieldRow Zkratka(uint16_t Size) { return Text("ZKRATKA", Size, "Zkratka"); }
// Kept apart from PlatnostDo because several tables store something between the two: DRUPOZ has
// TYPPPD_KOD there, TYPPPD has VYZNAM and two more fields, and Described has the description.
constexpr TFieldRow PlatnostOd = Field("PLATNOST_OD", idaDateTime, "Zahájení platnosti");
// In DRUPOZ, ZPVYPO, TYPRAV and TYPPPD this is not the neighbour of PLATNOST_OD, so Validity
// cannot be used there without changing the field order.
constexpr TFieldRow PlatnostDo = Field("PLATNOST_DO", idaDateTime, "Ukončení platnosti");
// A text without a stated length: Field leaves Size at 0, unlike Text, which needs a number of
// characters.
constexpr TFieldRow Popis = Field("POPIS", idaAnsiText, "Popis");
// Only for tables that store both dates side by side, start before end. CodeBook puts the pair
// right after the name; OBCE, OKRESY, CASOBC and CHAROS add it after their own extra field.
const TFieldRows Validity = {PlatnostOd, PlatnostDo};
// References to register records.
constexpr TFieldRow ParId = Ref("PAR_ID", "ID parcely");
// Also the leading part of two composite keys: BUD_ID;CISLO_JEDNOTKY in JED and
// BUD_ID;TYPBUD_KOD;CISLO_DOMOVNI in CABU, so a building's units or parts lie together in those
// indexes.
constexpr TFieldRow BudId = Ref("BUD_ID", "ID budovy");
// Comes into the tables through Properties alone. JPV does not use it, since it holds two unit
// references under names of their own, JED_ID_PRO and JED_ID_K.
constexpr TFieldRow JedId = Ref("JED_ID", "ID jednotky");
// Not part of Properties because its place varies: right after the three references in VLA and
// RZO, but behind two more references in RL and behind two dates in OBJRIZ.
constexpr TFieldRow PsId = Ref("PS_ID", "ID práva stavby");
// PAR does not take this row, nor the shared ones for PAR_ID, BUD_ID and PS_ID: its captions begin
// with "Odkaz na", and captions belong to what stored tables are compared with. TEL_ID is also
// what ties parcels to their ownership sheet through PAR's index of that name.
constexpr TFieldRow TelId = Ref("TEL_ID", "ID tělesa");
// UCAST writes its own RIZENI_ID, since its caption is "Číslo řízení". Changing the caption here
// would alter LISTIN, RIZKU, OBJRIZ and PRERIZ at once.
constexpr TFieldRow RizeniId = Ref("RIZENI_ID", "ID řízení");
// The order parcel, building, unit is the stored one in VLA, RL, RZO and OBJRIZ. A row added here
// would shift the later fields of those four tables.
const TFieldRows Properties = {ParId, BudId, JedId};
// Values of properties and rights.
constexpr TFieldRow ObceKod = Field("OBCE_KOD", idaWord32, "Kód obce");
// Shared by PAR, BUD, JED and CABU, each of which puts it in a different place of its list.
constexpr TFieldRow CenaNemovitosti = Field("CENA_NEMOVITOSTI", idaDouble, "Cena nemovitosti");
// One byte, the same type as KOD in TYPBUD, so a value read from BUD or CABU can be looked up
// there without conversion. Both types must change together.
constexpr TFieldRow TypbudKod = Field("TYPBUD_KOD", idaByte, "Typ budovy");
// Used by BUD and CABU. OPSUB and ADRUC hold a field of the same name and type but with other
// captions, so they write it out themselves.
constexpr TFieldRow CisloDomovni = Field("CISLO_DOMOVNI", idaWord16, "Číslo domovní");
// Always followed by RizeniIdVzniku2, in VLA as well as in JPV. It comes in addition to
// DATUM_VZNIKU of the shared history and does not replace it.
constexpr TFieldRow DatumVzniku2 = Field("DATUM_VZNIKU2", idaDateTime, "Datum vzniku2");
// The same form as RizeniIdVzniku of the history, a reference of 30 characters; only the name and
// caption carry the 2.
constexpr TFieldRow RizeniIdVzniku2 = Ref("RIZENI_ID_VZNIKU2", "Číslo řízení2");
// Separate from DATUM_ZANIKU, which JPV and PS also hold through their history. In PS it is the
// last field, while in JPV PS_ID_K still follows it.
constexpr TFieldRow DatumUkonceni = Field("DATUM_UKONCENI", idaDateTime, "Datum ukončení");
// Numerator and denominator are two texts, not numbers: a share of 1/3 is stored as "1" and "3".
// Code that adds or compares shares has to convert both parts first and to expect an empty or zero
// denominator. VLA and JED hold the pair.
const TFieldRows Share = {Text("PODIL_CITATEL", 30, "Podíl-čitatel"), Text("PODIL_JMENOVATEL", 30, "Podíl-jmenovatel")};
// Elements of the map.
constexpr TFieldRow TypppdKod = Field("TYPPPD_KOD", idaInt32, "Typ prostorových dat");
// Y comes before X, here as in the SOURADNICE index of SOBR, whose definition is
// SOURADNICE_Y;SOURADNICE_X. Code that fills or searches by position must keep that order or the
// axes are swapped.
constexpr TFieldRow SouradniceY = Field("SOURADNICE_Y", idaDouble, "Souradnice Y");
// Directly follows SOURADNICE_Y in SOBR, SBM and the tables made by Placed.
constexpr TFieldRow SouradniceX = Field("SOURADNICE_X", idaDouble, "Souradnice X");
// Built with Ref, so despite its caption it is a text of 30 characters and not a number. It leads
// the CIS_BOD indexes of SBP and SBM, which puts the points of one line element next to each other
// only after that value, not before it.
constexpr TFieldRow PoradoveCisloBodu = Ref("PORADOVE_CISLO_BODU", "Pořadové číslo bodu");
// Stored for elements placed at a point. Placed writes it together with UHEL, behind the
// coordinates and the text where there is one.
constexpr TFieldRow Velikost = Field("VELIKOST", idaDouble, "Měřítkový faktor");
// A double like the scale factor before it. The row gives no unit or direction of rotation, so
// take neither for granted from the caption.
constexpr TFieldRow Uhel = Field("UHEL", idaDouble, "Úhel natočení");
// Held by DPM, OBBP, OBPEJ and OP, which are the tables Placed gives a text. OB has no text and no
// such field. It is passed within Own, because Placed does not add it.
constexpr TFieldRow VztaznyBod = Field("VZTAZNY_BOD", idaByte, "Vztažný bod");
// The second part of CIS_BOD in both SBP and SBM, followed there by the references that differ
// between the two tables.
constexpr TFieldRow DpmId = Ref("DPM_ID", "ID dalšího prvku mapy");
// The last field of SBP and SBM, a text without a stated length like POPIS.
constexpr TFieldRow ParametrySpojeni = Field("PARAMETRY_SPOJENI", idaAnsiText, "Parametry spojení");
// Persons and their addresses.
const TFieldRows Names = {Text("JMENO", 24, "Jméno"), Text("JMENO_U", 24, "Jméno"), Text("PRIJMENI", 35, "Příjmení"),
                          Text("PRIJMENI_U", 35, "Příjmení")};
// Outside Names because the two tables that hold names place it differently: OPSUB stores it
// before them, UCAST after them.
constexpr TFieldRow TitulPred = Text("TITUL_PRED_JMENEM", 35, "Titul před jménem");
// In OPSUB it follows the names directly, in UCAST it follows TITUL_PRED_JMENEM. At 10 characters
// it is much shorter than the title in front, so a longer value does not fit.
constexpr TFieldRow TitulZa = Text("TITUL_ZA_JMENEM", 10, "Titul za jménem");
// A text, unlike CISLO_DOMOVNI, which is a 16-bit number, so a value with a letter such as "12a"
// fits. Comparing it as a number would lose that letter.
constexpr TFieldRow CisloOrientacni = Text("CISLO_ORIENTACNI", 4, "Číslo orientační");
// A number without the customary space. 32 bits are needed, as a code such as 70200 is above
// 65535, the largest 16-bit value.
constexpr TFieldRow Psc = Field("PSC", idaWord32, "PSČ");
// A code book: its code, name and validity, then Own.
TFieldRows CodeBook(TFieldRow Code, uint16_t NameSize, const TFieldRows& Own = {})
{
    // ZDPAZE, called with one byte, 60 and Zkratka(2), becomes KOD, NAZEV, PLATNOST_OD,
    // PLATNOST_DO, ZKRATKA. This fits only tables whose extra fields follow the validity. CHAROS,
    // with OPSUB_TYPE between name and validity, and CASOBC, with OBCE_KOD between code and name,
    // are joined by hand. Code must stay first, since tIsknCodebook::GetRecord searches by the
    // first field.
    return Cat({{Code, Nazev(NameSize)}, Validity, Own});
}
// The code, the name and the validity with the description between.
TFieldRows Described(TidaFieldType Code) { return {Kod(Code), Nazev(60), PlatnostOd, Popis, PlatnostDo}; }
// A map element placed at a point, with its text when WithText.
TFieldRows Placed(bool WithText, const TFieldRows& Own)
{
    // A local list rather than one Cat, because the optional text belongs in the middle. OB,
    // without text, comes to 14 fields: 7 of history, 3 here, 2 for scale and angle, 2 of its own.
    // OP, with text and three own fields, comes to 16.
    TFieldRows rows = {TypppdKod, SouradniceY, SouradniceX};
    // The text has to be added before the lists are joined: its stored place is between
    // SOURADNICE_X and VELIKOST. Its name is TEXT and only the caption says "Popis", so it is not
    // the same field as Popis above.
    if (WithText)
        rows.push_back(Field("TEXT", idaAnsiText, "Popis"));
    // Own comes last, so a table's particular fields follow the shared placement. The callers wrap
    // the result in History, which puts the identifier and the history in front.
    return Cat({rows, {Velikost, Uhel}, Own});
}

// Flags are ixPrimary | ixUnique, that is 1 | 2 = 3. TEL does not use it: there the primary index
// is TEL_UK1 over KATUZE_KOD;CISLO_TEL, and ID is merely unique, so finding a sheet by identifier
// has to name the ID index. UCAST has the same key under the name UCAST_PK.
constexpr TIndexRow IdKey = Key("ID", "Unikátní ID");
// GetRecord finds a code through the primary index, so a code book needs this or an equal key on
// KOD. KATUZE, DRUPOZ and TYPUCA make their own with Key because only the caption differs.
constexpr TIndexRow KodKey = Key("KOD", "Kód");
// Neither primary nor unique, as several records may refer to one parcel. Used by RL, RZO and
// OBJRIZ. JPV has an index of the same name over PAR_ID_K, so the name PAR_ID alone does not tell
// which field is searched.
constexpr TIndexRow ByParId = By("PAR_ID", "ID parcely");
// Goes with ByParId in RL, RZO and OBJRIZ. BUD_ID too is an index name in JPV, over BUD_ID_K
// there.
constexpr TIndexRow ByBudId = By("BUD_ID", "ID budovy");
// Only RZO and OBJRIZ have it. RL holds JED_ID as a field but lists no index for it, so a search
// by unit there cannot rely on one.
constexpr TIndexRow ByJedId = By("JED_ID", "ID jednotky");

// The history's columns, hidden; the identifier sorted by its own index when
// IdIndex.
TColumnRows HistoryColumns(bool IdIndex, const TColumnRows& Own)
{
    // PAR and OPSUB pass true, which names their primary index ID; TEL passes false and its
    // identifier column gets the empty index name, the neutral default. With true the block has to
    // list an index called ID.
    TColumnRows rows = {{.Name = "ID", .Visible = wvHide, .Index = IdIndex ? "ID" : ""}};
    // Running over H6 rather than repeating the names keeps the columns in step with the fields: a
    // row added to H6 gets its hidden column here, in the same order. Only the pointer to the name
    // is copied, which is sound because the names are string literals.
    for (const TFieldRow& f : H6)
        rows.push_back(Hide(f.Name));
    // Own begins at the eighth column. Its order is free of the field order: in PAR the column
    // SELECT stands near the end of the list but carries Position 1.
    rows.insert(rows.end(), Own.begin(), Own.end());
    // Seven hidden columns followed by Own; for TEL that makes ten.
    return rows;
}

// The columns of a code book: the code sorted by its index, the name shown,
// every other field Rest.
TBlockDef CodeColumns(TBlockDef Block, int CodeWidth, TWizardAlignment CodeAlignment, int NameWidth,
                      TWizardVisible Rest)
{
    // Makes one column for each field, in field order, the fields marked Long included. DUL gives
    // four: KOD 70 wide with the index KOD, NAZEV 250 wide and left-aligned, then PLATNOST_OD and
    // PLATNOST_DO with wvHide. The columns are appended, so Block must arrive with none; the
    // callers leave that member out and it defaults to empty. Growing Columns does not disturb the
    // loop, which walks Fields.
    for (const TFieldRow& f : Block.Fields) {
        // Name is a plain char pointer, and == on two pointers would compare addresses. The view
        // makes the comparisons below go by content.
        const std::string_view name = f.Name;
        // The column refers to an index named KOD, so a block sent through here must list one;
        // KodKey and the own key of DRUPOZ both have that name. A CodeWidth of 0, as for DRUPOZ,
        // ZPVYPO and CHAROS, is the neutral default width and not an invisible column.
        if (name == "KOD")
            Block.Columns.push_back(
                {.Name = f.Name, .Visible = wvShow, .Width = CodeWidth, .Alignment = CodeAlignment, .Index = "KOD"});
        else if (name == "NAZEV")
            Block.Columns.push_back(Left(f.Name, wvShow, NameWidth));
        else
            Block.Columns.push_back(Column(f.Name, Rest));
    }
    // Block is the function's own copy, taken by value, so it is filled in place and moved out;
    // the definition passed by the caller is consumed in the table below.
    return Block;
}

// The blocks in the order of tBlockType from btKATUZE on.
std::vector<TBlockDef> MakeBlocks()
{
    // Position is the only link between an entry and its block type: KATUZE is entry 0 and PAR
    // entry 1, so an entry inserted or removed in the middle gives the later types a wrong table.
    // Rows wrapped in LongOnly stand at the end of their lists (RIZENI, TYPRAV, OPSUB, JPV), which
    // keeps the positions of the shorter lists unchanged; a new one belongs there too. RIZKU,
    // PRERIZ and UCTYP have a primary index without ixUnique, because one area, proceeding or
    // participant can occur in several records.
    return {
        {"KATUZE", "číselník katastrů",
         {Kod(idaWord32, "Kód katastru"), ObceKod, Nazev(48, "Název katastru"), PlatnostOd, PlatnostDo,
          Field("CISLO", idaWord16, "Pracovní číslo"), Field("CISELNA_RADA", idaByte, "Číselná řada")},
         {Key("KOD", "Kód katastru"), By("OBCE_KOD", "Kód obce"), By("NAZEV", "Název")},
         {{.Name = "KOD", .Visible = wvShow, .Width = 100, .Alignment = waCenter, .Index = "KOD"},
          {.Name = "OBCE_KOD", .Visible = wvHide, .Alignment = waCenter, .Index = "OBCE_KOD"},
          Left("NAZEV", wvShow, 200, "NAZEV"), Never("PLATNOST_OD"), Never("PLATNOST_DO"), Hide("CISLO"),
          Hide("CISELNA_RADA")}},
        {"PAR", "data parcel",
         History({Ref("PKN_ID", "Odkaz na parcelu KN"), Text("PAR_TYPE", 10, "Typy parcel"), KatuzeKod,
                  Field("KATUZE_KOD_PUV", idaWord32, "Kód původního katastru"), KatuzeName, DruhCislovaniPar,
                  KmenoveCisloPar, Field("ZDPAZE_KOD", idaByte, "Zdroj evid.parcel v ZE"), PoddeleniCislaPar,
                  DilParcely, Ref("MAPLIST_KOD", "Kód map.listu"),
                  Calc("MAPLIST_NAME", idaAnsiString, "Označení map.listu", 100),
                  Field("ZPURVY_KOD", idaByte, "Určení výměry"), DrupozKod, DrupozName,
                  Field("ZPVYPA_KOD", idaWord16, "Kód využití pozemku"),
                  Calc("ZPVYPA_NAME", idaAnsiString, "Využití pozemku"),
                  Field("TYP_PARCELY", idaByte, "Kód typu parcely"),
                  Calc("TYP_PARCELY_NAME", idaAnsiString, "Typ parcely"), VymeraParcely,
                  Calc("PRUNIK_VYMERA", idaDouble, "Průniková výměra [m2]"),
                  Calc("STREET", idaAnsiString, "Ulice", 64), CenaNemovitosti,
                  Text("DEFINICNI_BOD_PAR", 100, "Definiční bod"), Ref("TEL_ID", "Odkaz na těleso"),
                  Ref("PAR_ID", "Odkaz na související parcelu"), Ref("BUD_ID", "Odkaz na budovu"),
                  Field("IDENT_BUD", idaAnsiChar, "Příznak budovy"),
                  Field("SOUCASTI", idaAnsiChar, "Stavba je součástí pozemku"),
                  Ref("PS_ID", "Odkaz na práva stavby"),
                  Field("IDENT_PS", idaAnsiChar, "Parcela identifikuje právo stavby"),
                  Calc("SELECT", idaBoolean, "Výběr"), IdBlock, Field("ID_ENT", idaWord32, "ID objektu"), Vlastnik,
                  Calc("LV", idaInt32, "Číslo LV")}),
         {IdKey, {"PAR_PK", ParNumberKey, "Číslo parcely", 0}, By("TEL_ID", "ID tělesa"),
          {"PAR_NAME", ParNameKey, "Číslo parcely (Nzv)", 0}, ByBudId},
         HistoryColumns(
             true,
             {Hide("PKN_ID"), Hide("PAR_TYPE"),
              {.Name = "KATUZE_KOD", .Visible = wvShow, .Width = 80, .Alignment = waCenter, .DataType = wtIskn,
               .Index = "PAR_PK", .DefaultIndex = true},
              {.Name = "KATUZE_KOD_PUV", .Visible = wvHide, .DataType = wtIskn},
              Left("KATUZE_NAME", wvShow, 150, "PAR_NAME"), Centered("DRUH_CISLOVANI_PAR"),
              Centered("KMENOVE_CISLO_PAR"), Hide("ZDPAZE_KOD"), Centered("PODDELENI_CISLA_PAR"),
              Centered("DIL_PARCELY"), {.Name = "MAPLIST_KOD", .Visible = wvHide, .DataType = wtIskn},
              Left("MAPLIST_NAME", wvHide, 200), Hide("ZPURVY_KOD"),
              {.Name = "DRUPOZ_KOD", .Visible = wvHide, .Alignment = waCenter, .DataType = wtIskn},
              {.Name = "DRUPOZ_NAME", .Visible = wvShow, .Width = 180, .Alignment = waLeftJustify, .DataType = wtIskn},
              {.Name = "ZPVYPA_KOD", .Visible = wvHide, .Alignment = waCenter, .DataType = wtIskn},
              {.Name = "ZPVYPA_NAME", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify, .DataType = wtIskn},
              {.Name = "TYP_PARCELY", .Visible = wvHide, .Alignment = waCenter, .DataType = wtIskn},
              Left("TYP_PARCELY_NAME", wvHide, 150), Column("VYMERA_PARCELY", wvShow),
              {.Name = "PRUNIK_VYMERA", .Visible = wvNever, .ReadOnly = true},
              {.Name = "STREET", .Visible = wvNever, .Width = 150, .Alignment = waLeftJustify, .ReadOnly = true},
              Hide("CENA_NEMOVITOSTI"), Hide("DEFINICNI_BOD_PAR"), Never("TEL_ID"), Never("PAR_ID"), Never("BUD_ID"),
              Hide("IDENT_BUD"), Hide("SOUCASTI"), Hide("PS_ID"), Hide("IDENT_PS"), Never("ID_BLOCK"), Hide("ID_ENT"),
              {.Name = "SELECT", .Visible = wvShow, .Width = 20, .DataType = wtSelect, .Agregation = agCase,
               .Position = 1, .ReadOnly = true},
              Hide("VLASTNIK"), {.Name = "LV", .Visible = wvHide, .ReadOnly = true}})},
        CodeColumns({"DRUPOZ", "druh pozemku",
                     {Kod(idaByte, "Kód druhu"), Nazev(60, "Název druhu"),
                      Field("ZEMEDELSKA_KULTURA", idaAnsiChar, "Zemědělská kultura"), PlatnostOd, TypppdKod,
                      PlatnostDo, Zkratka(9), Field("STAVEBNI_PARCELA", idaAnsiChar, "Stavební parcela")},
                     {Key("KOD", "Kód druhu")}},
                    0, waCenter, 150, wvNever),
        {"MAPLIS", "číselník mapových listů",
         {IdField, Text("OZNACENI_MAPOVEHO_LISTU", 100, "Označení map.listu"), PlatnostOd, PlatnostDo,
          Text("MAPA", 5, "Mapa")},
         {IdKey, {"OZNACENI", "OZNACENI_MAPOVEHO_LISTU", "Označení", 0}},
         {{.Name = "ID", .Visible = wvShow, .Width = 80, .Alignment = waCenter, .Index = "ID"},
          Left("OZNACENI_MAPOVEHO_LISTU", wvShow, 150, "OZNACENI"), Never("PLATNOST_OD"), Never("PLATNOST_DO"),
          Never("MAPA")}},
        {"ZDPAZE", "zdroj evidence parcel", CodeBook(Kod(idaByte), 60, {Zkratka(2)}), {KodKey}},
        {"TEL", "tělesa",
         History({KatuzeKod, Calc("KATUZE_NAME_T", idaAnsiString, "Název katastru"),
                  Field("CISLO_TEL", idaInt32, "Číslo tělesa")}),
         {By("ID", "Unikátní ID", ixUnique), {"TEL_UK1", "KATUZE_KOD;CISLO_TEL", "Číslo tělesa", ixPrimary}},
         HistoryColumns(false,
                        {{.Name = "KATUZE_KOD", .Visible = wvShow, .Width = 100, .Alignment = waCenter,
                          .DataType = wtIskn},
                         {.Name = "KATUZE_NAME_T", .Visible = wvShow, .Width = 150, .Alignment = waLeftJustify,
                          .DataType = wtIskn},
                         {.Name = "CISLO_TEL", .Visible = wvShow, .Index = "TEL_UK1"}})},
        {"ZPURVY", "určení výměry parcely", CodeBook(Kod(idaByte), 60), {KodKey}},
        CodeColumns({"ZPVYPO", "způsob využití",
                     {Kod(idaWord16), Nazev(60), PlatnostOd, TypppdKod, PlatnostDo, Zkratka(16)},
                     {KodKey}},
                    0, waCenter, 150, wvNever),
        {"RIZENI", "řízení",
         {IdField, Text("TYPRIZ_KOD", 3, "Typ řízení"), Field("PORADOVE_CISLO", idaInt32, "Pořadové číslo"),
          Field("ROK", idaDate, "Rok"), Text("STAV", 20, "Stav"), Field("FUNKCE_KOD", idaWord16, "Funkce"),
          Field("TYPOPE_KOD", idaWord16, "Typ operace"), Field("FUNKCE_KOD_VYZNAMNA", idaWord16, "Funkce-významná"),
          Field("TYPOPE_KOD_VYZNAMNA", idaWord16, "Operace-významná"), Text("UZISYS_USERNAME", 30, "Uživatel"),
          Text("UZIROL_NAZEV", 30, "Jméno role"), Field("OSVOBOZENO", idaAnsiChar, "Platba"),
          Field("HODNOTA_KOLKU", idaInt32, "Hodnota kolku"), Field("DATUM", idaDateTime, "Datum"),
          Field("DATUM2", idaDateTime, "Datum"), Popis, Field("DATUM_UZAVRENI", idaDateTime, "Datum uzavření"),
          LongOnly(Field("PRARES_KOD", idaWord16, "Kde bylo řízení založeno"))},
         {IdKey}},
        {"BUD", "nadzemní stavba",
         History({TypbudKod, Field("CASOBCE_KOD", idaInt32, "Část obce"), CisloDomovni, CenaNemovitosti,
                  Field("ZPVYBU_KOD", idaWord16, "Způsob využití"), TelId,
                  Field("DOCASNA_STAVBA", idaAnsiChar, "Dočasná stavba"),
                  Field("JE_SOUCASTI", idaAnsiChar, "Stavba je součástí pozemku"), PsId}),
         {IdKey}},
        {"TYPPPD", "prvek katastrální mapy",
         {Kod(idaDouble), Field("POLOHOPIS", idaAnsiChar, "Polohopis"),
          Field("EDITOVATELNY", idaAnsiChar, "Editovatelnost"), PlatnostOd, Text("VYZNAM", 240, "Význam"),
          Field("KRIVKA", idaAnsiChar, "Přípustnost křivky"), Field("TYP_PRVKU", idaByte, "Typ prvku"), PlatnostDo},
         {KodKey}},
        {"OBCE", "číselník obcí",
         Cat({{Kod(idaWord32), Field("OKRESY_KOD", idaWord16, "Kód okresu"), Nazev(48)}, Validity}),
         {KodKey}},
        {"OKRESY", "číselník okresů",
         Cat({{Kod(idaWord16), Field("KRAJE_KOD", idaByte, "Kód kraje"), Nazev(32)}, Validity}),
         {KodKey}},
        {"KRAJE", "číselník krajů", CodeBook(Kod(idaByte), 20), {KodKey}},
        {"TYPRIZ", "typy řízení",
         {KodText(3), Nazev(20), Popis, Field("ZPOPLATNENI", idaAnsiChar, "Zpoplatnění")},
         {KodKey}},
        {"CASOBC", "část obce",
         Cat({{Kod(idaWord32), ObceKod, Nazev(48)}, Validity}),
         {KodKey, By("OBCE_KOD", "Kód obce")},
         {{.Name = "KOD", .Visible = wvShow, .Width = 90, .Index = "KOD"},
          {.Name = "OBCE_KOD", .Visible = wvShow, .Width = 90, .Index = "OBCE_KOD"}, Left("NAZEV", wvShow, 250),
          Hide("PLATNOST_OD"), Hide("PLATNOST_DO")}},
        CodeColumns({"TYPBUD", "typy budov",
                     CodeBook(Kod(idaByte), 60,
                              {Field("ZADANI_CD", idaAnsiChar, "Povinné zadání čísla"), Zkratka(9)}),
                     {KodKey}},
                    70, waDefault, 250, wvHide),
        CodeColumns({"ZPVYBU", "způsob využití budov", CodeBook(Kod(idaWord16), 60, {Zkratka(8)}), {KodKey}}, 80,
                    waDefault, 250, wvHide),
        {"VLA", "vlastnický vztah",
         History(Cat({{Ref("OPSUB_ID", "ID opr.subjektů"), TypravKod, TelId}, Share,
                      {DatumVzniku2, RizeniIdVzniku2}, Properties, {PsId}})),
         {IdKey, By("TEL_ID", "Kód obce"), By("OPSUB_ID", "Kód oprávněného subjektu"),
          {"PAR_ID", "TEL_ID", "Kód parcely", 0}, {"BUD_ID", "TEL_ID", "Kód budovy", 0},
          {"JED_ID", "TEL_ID", "Kód jednotky", 0}, {"PS_ID", "TEL_ID", "Kód práva stavby", 0}}},
        CodeColumns({"TYPRAV", "typ právního vztahu",
                     {KodText(4), Field("TPR_KOD", idaInt32, "Typ řízení"), Nazev(60),
                      Field("VLASTNICTVI", idaAnsiChar, "Vlastnictví"), Field("PRO_OS", idaAnsiChar, "Pro OS"),
                      Field("PRO_NEMOVITOST", idaAnsiChar, "Pro nemovitost"),
                      Field("K_NEMOVITOSTI", idaAnsiChar, "K nemovitosti"), PlatnostOd,
                      Field("SEKCE", idaAnsiChar, "Sekce instance"), PlatnostDo,
                      Field("VLVZTAH", idaByte, "Vlastnický vztah"), Field("K_OS", idaAnsiChar, "K OS"),
                      Field("PODIL_VERITELE", idaAnsiChar, "Zápis podílu věřitele"),
                      LongOnly(Field("PORADI", idaAnsiChar, "Evidence pořadí na LV"))},
                     {KodKey}},
                    70, waDefault, 300, wvHide),
        CodeColumns({"TYPPRE", "typ předmětu řízení", Described(idaWord32), {KodKey}}, 70, waDefault, 250, wvHide),
        {"OPSUB", "oprávněné subjekty",
         History(Cat({{Ref("ID_JE_1_PARTNER_BSM", "Odkaz na BSM subjekt"),
                       Ref("ID_JE_2_PARTNER_BSM", "Odkaz na BSM subjekt"), Ref("ID_ZDROJ", "Odkaz na zdroj"),
                       Text("OPSUB_TYPE", 10, "Typ subjektu"), Field("CHAROS_KOD", idaByte, "Rozlišení subjektu"),
                       Calc("CHAROS_NAME", idaAnsiString, "Rozlišení subjektu"), Field("ICO", idaWord32, "IČ"),
                       Field("DOPLNEK_ICO", idaWord16, "Doplněk IČ"), Text("NAZEV", 255, "Obchodní jméno"),
                       Text("NAZEV_U", 255, "Obchodní jméno"), Text("RODNE_CISLO", 10, "Rodné číslo"), TitulPred},
                      Names,
                      {TitulZa, Field("CISLO_DOMOVNI", idaWord16, "Číslo popisné"), CisloOrientacni,
                       Text("NAZEV_ULICE", 32, "Název ulice"), Text("CAST_OBCE", 48, "Část obce"),
                       Text("OBEC", 48, "Obec"), Text("OKRES", 32, "Okres"), Text("STAT", 23, "Okres"), Psc,
                       LongOnly(Text("MESTSKA_CAST", 48, "Městská část")),
                       LongOnly(Field("CP_CE", idaByte, "Rozlišení č.p. a č.e."))}})),
         {IdKey, By("ICO", "IČO"), By("RODNE_CISLO", "Rodné číslo"),
          {"PRIJMENI_JMENO", "PRIJMENI;JMENO", "Příjmení+jméno", 0}, By("NAZEV", "Obchodní jméno"),
          {"CHAROS_KOD", "CHAROS_KOD;NAZEV;PRIJMENI;JMENO", "Typ OS", 0},
          {"BSM1", "ID_JE_1_PARTNER_BSM", "ID partnera SJM1", 0},
          {"BSM2", "ID_JE_2_PARTNER_BSM", "ID partnera SJM2", 0}},
         HistoryColumns(
             true,
             {{.Name = "ID_JE_1_PARTNER_BSM", .Visible = wvHide, .Index = "BSM1"},
              {.Name = "ID_JE_2_PARTNER_BSM", .Visible = wvHide, .Index = "BSM2"}, Hide("ID_ZDROJ"),
              Hide("OPSUB_TYPE"),
              {.Name = "CHAROS_KOD", .Visible = wvShow, .Alignment = waCenter, .DataType = wtIskn,
               .Index = "CHAROS_KOD"},
              {.Name = "CHAROS_NAME", .Visible = wvShow, .Width = 200, .Alignment = waLeftJustify, .DataType = wtIskn},
              {.Name = "ICO", .Visible = wvShow, .Alignment = waCenter, .Index = "ICO"}, Centered("DOPLNEK_ICO", wvHide),
              Left("NAZEV", wvShow, 150, "NAZEV"), Left("NAZEV_U", wvHide, 150),
              Left("RODNE_CISLO", wvShow, 150, "RODNE_CISLO"), Left("TITUL_PRED_JMENEM", wvHide, 0),
              Left("JMENO", wvShow, 150), Left("JMENO_U", wvHide, 150), Left("PRIJMENI", wvShow, 150, "PRIJMENI_JMENO"),
              Left("PRIJMENI_U", wvHide, 150), Left("TITUL_ZA_JMENEM", wvHide, 0), Centered("CISLO_DOMOVNI"),
              Centered("CISLO_ORIENTACNI"), Left("NAZEV_ULICE", wvShow, 150), Left("CAST_OBCE", wvShow, 150),
              Left("OBEC", wvShow, 150), Left("OKRES", wvHide, 150), Left("STAT", wvHide, 150), Centered("PSC"),
              Never("MESTSKA_CAST"), Never("CP_CE")})},
        CodeColumns({"CHAROS", "charakteristika oprávněného subjektu",
                     Cat({{Kod(idaByte), Nazev(60), Text("OPSUB_TYPE", 10, "Typ subjektu")}, Validity, {Zkratka(3)}}),
                     {KodKey}},
                    0, waCenter, 200, wvNever),
        {"RL", "vazba mezi nemovitostí a vlastnictvím",
         History(Cat({{Ref("LISTIN_ID", "ID listin")}, Properties,
                      {Ref("OPSUB_ID", "ID subjektu"), Ref("JPV_ID", "ID jiného práv.vztahu"), PsId}})),
         {IdKey, ByParId, ByBudId, By("JPV_ID", "ID právních vztahů")}},
        {"LISTIN", "listina jako podklad pro rozhodování",
         {IdField, Field("TYPLIST_KOD", idaInt32, "Typ listiny"), Popis, Field("OBSAH", idaAnsiChar, "Existence obsahu"),
          Field("STRAN", idaWord16, "Počet stran"), Field("DATUM_VYHOTOVENI", idaDateTime, "Datum vyhotovení"),
          Text("ZHOTOVITEL", 60, "Zhotovitel"),
          Field("PORADOVE_CISLO_ZHOTOVITELE", idaInt32, "Poř.č.zhotovitele"),
          Field("ROK_ZHOTOVITELE", idaDate, "Rok vyhotovení"), Text("DOPLNENI_ZHOTOVITELE", 60, "J.č.zhotovitele"),
          Zkratka(10), RizeniId, Field("ZMENA_PRAV_VZTAHU", idaAnsiChar, "Změna práv.vztahů"),
          Field("DATUM_PRAV_MOCI", idaDateTime, "Datum právní moci"),
          Field("DATUM_VYKONAVATELNOSTI", idaDateTime, "Datum vykonavatelnosti")},
         {IdKey,
          {"LISTIN_RIZ",
           "RIZENI_ID;ZKRATKA;ZHOTOVITEL;TYPLIST_KOD;PORADOVE_CISLO_ZHOTOVITELE;ROK_ZHOTOVITELE;DOPLNENI_ZHOTOVITELE",
           "Řízení listiny", 0}}},
        {"TYPLIS", "číselník typu listin",
         Cat({Described(idaInt32), {Field("DRUHLIST", idaByte, "Druh listiny")}}),
         {KodKey}},
        {"JED", "byt nebo nebytový prostor",
         History(Cat({{BudId, Field("TYPJED_KOD", idaByte, "Typ jednotky"),
                       Field("CISLO_JEDNOTKY", idaDouble, "Číslo jednotky"), CenaNemovitosti,
                       Field("ZPVYJE_KOD", idaWord16, "Využití jednotky"), TelId},
                      Share, {Popis}})),
         {IdKey, {"JED_ID", "BUD_ID;CISLO_JEDNOTKY", "ID jednotky", 0}}},
        CodeColumns({"TYPJED", "číselník typů bytových jednotek", CodeBook(Kod(idaByte), 60, {Zkratka(7)}), {KodKey}},
                    60, waDefault, 250, wvHide),
        CodeColumns({"ZPVYJE", "způsob využití jednotky",
                     CodeBook(Kod(idaWord16), 60, {Zkratka(7), Field("DOPLKOD", idaWord16, "Doplňkový kód")}),
                     {KodKey}},
                    80, waDefault, 250, wvHide),
        {"JPV", "jiný právní vztah",
         History({Ref("PAR_ID_PRO", "ID parcely"), Ref("BUD_ID_PRO", "ID budovy"), Ref("JED_ID_PRO", "ID jednotky"),
                  Ref("PAR_ID_K", "ID parcely"), Ref("BUD_ID_K", "ID budovy"), Ref("JED_ID_K", "ID jednotky"),
                  TypravKod, PopisPravnihoVztahu, TelId, Ref("OPSUB_ID_PRO", "ID subjektu"),
                  Ref("OPSUB_ID_K", "ID subjektu"), Text("PODIL_POHLEDAVKA", 60, "Podíl věřitele"),
                  Ref("HJPV_ID", "HJPV ID"), DatumVzniku2, RizeniIdVzniku2, Ref("OPSUB_ID_2_PRO", "ID subjektu2"),
                  Ref("PS_ID_PRO", "ID práva stavby \"pro\""),
                  Field("POPIS2", idaAnsiText, "Doplňkový popis právního vztahu"),
                  Field("PORADI_CAS", idaDateTime, "Datum vyjadřující pořadí"),
                  Field("PORADI_TEXT", idaAnsiText, "Vyjádření přednostního pořadí"), DatumUkonceni,
                  LongOnly(Ref("PS_ID_K", "ID práva stavby \"k\""))}),
         {IdKey, {"PAR_ID", "PAR_ID_K", "ID parcely", 0}, {"OPSUB_ID", "OPSUB_ID_K", "ID subjektu", 0},
          By("HJPV_ID", "HJPV ID"), By("OPSUB_ID_2_PRO", "ID subjektu2"), By("PS_ID_PRO", "PS ID PRO"),
          {"BUD_ID", "BUD_ID_K", "ID budovy", 0}, {"JED_ID", "JED_ID_K", "ID jednotky", 0}}},
        {"CABU", "části budov označené čísly popisnými", Cat({H6, {BudId, TypbudKod, CisloDomovni, CenaNemovitosti}}),
         {{"AK_CB_PK", "BUD_ID;TYPBUD_KOD;CISLO_DOMOVNI", "ID části budov", ixPrimary | ixUnique}}},
        {"BDP", "bonitní díl parcely",
         Cat({H6, {ParId, Text("BPEJ_KOD", 5, "Kód bonity"), Field("VYMERA", idaInt32, "Výměra")}}),
         {{"BDP_PK", "PAR_ID;BPEJ_KOD", "ID bonity", ixPrimary | ixUnique}}},
        {"UCAST", "účastníci řízení",
         Cat({{IdField, Ref("RIZENI_ID", "Číslo řízení"), Field("DRUH_UCASTNIKA", idaByte, "Druh účastníka")}, Names,
              {TitulPred, TitulZa, Text("RC", 10, "Rodné číslo"), Text("RODNE_PRIJMENI", 35, "Rodné příjmení"),
               Field("RODINNY_STAV", idaByte, "Rodinný stav"), Text("OBCHODNI_JMENO", 255, "Obchodní jméno"),
               Text("OBCHODNI_JMENO_U", 255, "Obchodní jméno"), Text("DIC", 16, "DIČ"), Field("ICO", idaWord32, "IČO"),
               Field("DOPLNEK_ICO", idaWord16, "Doplněk IČO"), Field("OVEREN_PODPIS", idaAnsiChar, "Podpis ověřen"),
               Field("OVEREN_PODPIS_RS", idaByte, "Podpis ověřen proti RS"),
               Field("OVEREN_PODPIS_OS", idaByte, "Podpis ověřen proti OS")}}),
         {{"UCAST_PK", "ID", "Unikátní ID", ixPrimary | ixUnique}}},
        {"RZO", "způsob ochrany nemovitosti",
         History(Cat({{Field("ZPOCHR_KOD", idaWord16, "Kód ochrany")}, Properties, {PsId}})),
         {IdKey, ByParId, ByBudId, ByJedId}},
        {"ZPOCHN", "číselník způsobu ochrany nemovitosti",
         CodeBook(Kod(idaWord16), 60,
                  {Field("POZEMEK", idaAnsiChar, "Ochrana pozemku"), Field("BUDOVA", idaAnsiChar, "Ochrana budovy"),
                   Field("JEDNOTKA", idaAnsiChar, "Ochrana jednotky"), Field("NEMOCHR", idaWord16, "Ochrana nemovitosti")}),
         {KodKey}},
        {"SOBR", "polohopisný bodový prvek",
         {IdField, StavDat, KatuzeKod, Field("CISLO_ZPMZ", idaInt32, "Číslo ZPMZ"),
          Field("CISLO_TL", idaWord16, "Číslo TL"), Field("CISLO_BODU", idaDouble, "Číslo bodu"),
          Field("UPLNE_CISLO", idaDouble, "Úplné číslo bodu"), SouradniceY, SouradniceX,
          Field("KODCHB_KOD", idaByte, "Kvalita bodu")},
         {IdKey, {"CIS_BOD", "KATUZE_KOD;CISLO_ZPMZ;CISLO_TL;CISLO_BODU", "Číslo bodu", 0},
          {"SOURADNICE", "SOURADNICE_Y;SOURADNICE_X", "Souřadnice", 0}}},
        {"SBP", "polohopisný liniový prvek",
         History({Ref("BP_ID", "ID bodu"), PoradoveCisloBodu, Ref("OB_ID", "ID obrazu bodu"),
                  Ref("HP_ID", "ID hranice parcely"), DpmId, ParametrySpojeni}),
         {IdKey, {"CIS_BOD", "PORADOVE_CISLO_BODU;DPM_ID;HP_ID;OB_ID", "Číslo bodu", 0}}},
        {"SBM", "nepolohopisný liniový prvek",
         {DatumVzniku, DatumZaniku, PriznakKontextu, PoradoveCisloBodu, SouradniceY, SouradniceX,
          Ref("OP_ID", "ID obrazu bodu"), DpmId, Ref("HBPEJ_ID", "ID hranice BPEJ"), ParametrySpojeni},
         {{"CIS_BOD", "PORADOVE_CISLO_BODU;DPM_ID;HBPEJ_ID;OP_ID", "Číslo bodu", ixPrimary | ixUnique}}},
        {"KODCHB", "charakteristika kvality bodu", CodeBook(Kod(idaByte), 60), {KodKey}},
        {"TYPSOS", "číselník souřadnicových systémů", CodeBook(Kod(idaByte), 60), {KodKey}},
        {"HP", "hranice parcely",
         History({TypppdKod, Ref("PAR_ID_1", "ID parcely"), Ref("PAR_ID_2", "ID parcely")}),
         {IdKey}},
        {"OB", "obraz budovy", History(Placed(false, {BudId, Text("OBRBUD_TYPE", 10, "Typ obrazu budovy")})), {IdKey}},
        {"DPM", "doplňující prvky mapy",
         History(Placed(true, {Ref("BP_ID", "ID polohopisu"), Text("DPM_TYPE", 10, "Typ prvků mapy"), VztaznyBod})),
         {IdKey}},
        {"OBBP", "body bodového pole",
         History(Placed(true, {Ref("BP_ID", "ID polohopisu"), Text("OBBP_TYPE", 10, "Typ bodového pole"), VztaznyBod})),
         {IdKey}},
        {"HBPEJ", "hranice ekologické jednotky",
         History({TypppdKod, Text("BPEJ_KOD_HRANICE_1", 5, "Kód BPEJ"), Text("BPEJ_KOD_HRANICE_2", 5, "Kód BPEJ"),
                  KatuzeKod}),
         {IdKey}},
        {"OBPEJ", "textový prvek ekolog.jednotky",
         History(Placed(true, {Text("BPEJ_KOD", 5, "Kód BPEJ"), KatuzeKod, VztaznyBod})), {IdKey}},
        {"OP", "obraz parcely",
         History(Placed(true, {ParId, Text("OPAR_TYPE", 10, "Typ obrazů parcel"), VztaznyBod})), {IdKey}},
        {"RIZKU", "vazba řízení a katastru", {KatuzeKod, RizeniId}, {By("KATUZE_KOD", "Kód katastru", ixPrimary)}},
        {"OBJRIZ", "objekty řízení",
         Cat({{Ref("ID", "ID"), RizeniId}, Properties,
              {Field("DATUM_PLOMBY", idaDateTime, "Datum plomby"),
               Field("DATUM_ODSTRANENI_PLOMBY", idaDateTime, "Datum odstranění plomby"), PsId}}),
         {IdKey, By("RIZENI_ID", "ID řízení"), ByParId, ByBudId, ByJedId}},
        {"PRERIZ", "předměty řízení", {RizeniId, Field("TYPPRE_KOD", idaWord32, "Kód předmětu řízení")},
         {By("RIZENI_ID", "ID řízení", ixPrimary)}},
        {"ADRUC", "adresy účastníků řízení",
         Cat({{Ref("UCAST_ID", "ID účastníka"), Field("TYP_ADRESY", idaByte, "Typ adresy"),
               Text("OKRES", 32, "Okres"), Text("OBEC", 48, "Obec"), Text("CAST_OBCE", 48, "Část obce"),
               Field("CISLO_DOMOVNI", idaWord16, "Domovní číslo"), Text("NAZEV_ULICE", 48, "Název ulice"),
               CisloOrientacni, Psc, Text("STAT", 23, "Stát"), Text("TELEFON", 33, "Telefon"),
               Text("FAX", 33, "FAX")}}),
         {Key("UCAST_ID", "Unikátní ID")}},
        CodeColumns({"DUL", "další údaje listin", CodeBook(KodText(3), 60), {KodKey}}, 70, waDefault, 250, wvHide),
        {"LDU", "vazba listiny-další údaje",
         {Ref("LISTIN_ID", "ID listiny"), Text("DUL_KOD", 3, "Kód důležitosti")},
         {Key("LISTIN_ID", "ID listiny")}},
        {"TYPUCA", "typy účastníků řízení",
         {KodText(2, "Kód účastníků řízení"), Nazev(20, "Název účastníků řízení"), Popis},
         {Key("KOD", "Kód účastníků řízení")}},
        {"UCTYP", "vazba účastníci-typy účastníků",
         {Ref("UCAST_ID", "ID účastníka"), Text("TYPUCA_KOD", 2, "Kód typu účastníka")},
         {By("UCAST_ID", "ID účastníka", ixPrimary)}},
        {"PS", "práva stavby",
         History({Field("DATUM_PRIJETI", idaDateTime, "Datum přijetí"), TelId, DatumUkonceni}),
         {IdKey}},
        {"RU", "přiřazení účelu práva stavby", History({PsId, Field("UCEL_KOD", idaByte, "Účel práva stavby")}),
         {IdKey}},
        {"UCEL", "účel práva stavby", CodeBook(Kod(idaByte), 60), {KodKey}},
        {"RJPV", "vazba k jinému věcnému právu",
         Cat({{IdField, Ref("VERZE", "ID verze")}, H6,
              {Ref("HJPV_ID_1", "ID podřízeného právního vztahu"), Ref("HJPV_ID_2", "ID nadřazeného právního vztahu"),
               Field("TYPVAZBY_JPV", idaByte, "Typ vazby JPV")}}),
         {IdKey, By("HJPV_ID_1", "ID podřízeného vztahu"), By("HJPV_ID_2", "ID nadřazeného vztahu")}},
    };
}

} // namespace

// Hands out the written rows, not the database layer's lists; MakeFields, MakeIndexes and
// MakeColumns turn a block's rows into those. To find a block, subtract btKATUZE from its type and
// use the result as index. The span does not check it, so a type outside btKATUZE to btRJPV must
// be ruled out first. An empty Columns list means that the block has no predefined columns.
std::span<const TBlockDef> BlockDefs()
{
    // Built once, on the first call, and kept until the program ends. MakeBlocks reads the vectors
    // at the top of this file, such as H6 and Properties, which are filled during the file's own
    // static initialisation. Call this only after that, not from the initialiser of a global in
    // another source file, where they might still be empty.
    static const std::vector<TBlockDef> blocks = MakeBlocks();
    // A view of the static vector, without a copy. It stays valid because the vector is const and
    // is never resized, so callers may keep the span or references to single blocks.
    return blocks;
}

} // namespace iskn
