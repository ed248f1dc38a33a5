#pragma once
// The building blocks of the accident application's table definitions: the
// shorthand for a field, an index and a browser column as these tables use
// them, and the parts every attribute table of the application shares (the
// graphic identifier, the history and the calculated columns). Internal to
// accidents/data.
#include "kernel/base/IdaDefs.h"

namespace tabdef {

TidaField F(const char* Name, TidaFieldType Type, const char* Caption, const char* OldName = "", uint16_t Size = 0);
TidaField Calc(const char* Name, TidaFieldType Type, const char* Caption);
TidaIndex I(const char* Name, const char* Definition, const char* Caption, bool Unique = false,
            bool Descending = false, bool Primary = false);
// A browser column; these tables never use a default index, clipping, table
// prefixes or the find modes.
TWizardField W(const char* Name, TWizardDataType Type, TWizardVisible Visible, TAgregationType Agregation,
               bool ReadOnly, const char* LinkIndex = "", int32_t Width = 0, TWizardAlignment Alignment = waDefault,
               const char* SearchConst = "", int32_t Position = 0);

// Kind, Level, Specif, Number and their primary index.
TidaFields IdtFields();
TidaIndex IdtIndex();
// Kind and Level aggregate and search by table: the kind and level of its objects.
TWizardFields IdtColumns(TAgregationType Agregation, const char* KindSearch, const char* LevelSearch);
// Who created and who last changed a row, and when.
TidaFields HistoryFields();
TWizardFields HistoryColumns();
// Select, Lock and Documents, calculated by the attribute-table base.
TidaFields CalculatedFields();
TWizardFields CalculatedColumns();

} // namespace tabdef
