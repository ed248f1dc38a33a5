#include "accidents/data/TableDefParts.h"

namespace tabdef {

TidaField F(const char* Name, TidaFieldType Type, const char* Caption, const char* OldName, uint16_t Size)
{
    return TidaField::Make(QString::fromUtf8(Name), QString::fromUtf8(OldName), Type, Size, fmData,
                           QString::fromUtf8(Caption));
}

// Size is 0 and the old name empty; fmCalculated instead of fmData is what sets the field apart
// from one made by F.
TidaField Calc(const char* Name, TidaFieldType Type, const char* Caption)
{
    return TidaField::Make(QString::fromUtf8(Name), QString(), Type, 0, fmCalculated, QString::fromUtf8(Caption));
}

// Make takes Primary before Unique and Descending last, after a fixed false, so the flags are
// reordered here. IdtIndex passes true, false, true and gets a unique, ascending, primary index.
TidaIndex I(const char* Name, const char* Definition, const char* Caption, bool Unique, bool Descending,
            bool Primary)
{
    return TidaIndex::Make(QString::fromUtf8(Name), QString::fromUtf8(Definition), QString::fromUtf8(Caption),
                           Primary, Unique, false, Descending);
}

TWizardField W(const char* Name, TWizardDataType Type, TWizardVisible Visible, TAgregationType Agregation,
               bool ReadOnly, const char* LinkIndex, int32_t Width, TWizardAlignment Alignment, const char* SearchConst,
               int32_t Position)
{
    return TWizardField::Make(QString::fromUtf8(Name), Type, QString(), Visible, QString::fromUtf8(LinkIndex), false,
                              QString::fromUtf8(SearchConst), Width, Alignment, Agregation, Position, ReadOnly, wfNone,
                              false, QString());
}

TidaFields IdtFields()
{
    return {F("Kind", idaByte, "Druh"), F("Level", idaWord16, "Vrstva"), F("Specif", idaInt32, "Specifikace"),
            F("Number", idaInt32, "Číslo objektu")};
}

TidaFields HistoryFields()
{
    return {F("CreationTime", idaDateTime, "Datum založení"), F("CreationUser", idaWord32, "Založil"),
            F("UpdateTime", idaDateTime, "Datum aktualizace"), F("UpdateUser", idaWord32, "Aktualizoval")};
}

TidaFields CalculatedFields()
{
    return {Calc("Select", idaBoolean, "Výběr"), Calc("Lock", idaUniString, "Zámek"),
            Calc("Documents", idaInt32, "Připojené dokumenty")};
}

TidaIndex IdtIndex()
{
    // The definition lists the key fields in the order of IdtFields, joined by semicolons.
    return I("Idt", "Kind;Level;Specif;Number", "Číslo objektu", true, false, true);
}

// The caller's Agregation reaches only Kind and Level; Specif and Number stay agList.
TWizardFields IdtColumns(TAgregationType Agregation, const char* KindSearch, const char* LevelSearch)
{
    return {W("Kind", wtGrfKind, wvNever, Agregation, true, "", 0, waDefault, KindSearch),
            W("Level", wtGrfLevel, wvNever, Agregation, true, "", 0, waDefault, LevelSearch),
            W("Specif", wtGrfSpecif, wvNever, agList, true, "", 0, waDefault, "0"),
            W("Number", wtGrfNumber, wvHide, agList, true, "Idt")};
}

TWizardFields HistoryColumns()
{
    return {W("CreationTime", wtCreationTime, wvHide, agInterval, true),
            W("CreationUser", wtCreationUser, wvHide, agCase, true, "", 100, waLeftJustify),
            W("UpdateTime", wtUpdateTime, wvHide, agInterval, true),
            W("UpdateUser", wtUpdateUser, wvHide, agCase, true, "", 100, waLeftJustify)};
}

TWizardFields CalculatedColumns()
{
    // The last argument is Position, so these columns take places 1, 2 and 3.
    return {W("Select", wtSelect, wvShow, agCase, true, "", 20, waDefault, "", 1),
            W("Lock", wtLock, wvShow, agCase, true, "", 20, waDefault, "", 2),
            W("Documents", wtDocuments, wvShow, agSum, true, "", 20, waDefault, "", 3)};
}

} // namespace tabdef
