/*
 * Turns a field's type and size and its optional wizard entry into the alignment, width and
 * display order of a column, with the wizard's own setting going first.
 */
#include "kernel/ida/gui/IdaColumnLayout.h"

#include <map>

TWizardAlignment IdaColumnAlignment(const TidaField& Field, const TWizardField* Wizard)
{
    if (Wizard && Wizard->Alignment != waDefault)
        return Wizard->Alignment;
    switch (Field.DataType) {
    case idaBoolean:
    case idaDate:
    case idaTime:
    case idaDateTime:
    case idaBlob:
    case idaPicture:
    case idaUniChar:
    case idaUniString:
    case idaUniText:
    case idaAnsiChar:
    case idaAnsiString:
    case idaAnsiText:
        return waLeftJustify;
    default:
        return waRightJustify;
    }
}

int IdaColumnWidth(const TidaField& Field, const TWizardField* Wizard)
{
    if (Wizard && Wizard->Width != 0)
        return Wizard->Width;
    // DataSize serves as the number of characters: 12 gives 120 pixels, 19 gives 190, and from 20
    // on the width stays at 200.
    if (Field.DataType == idaUniString || Field.DataType == idaAnsiString)
        return Field.DataSize < 20 ? 10 * Field.DataSize : 200;
    return 60;
}

QList<int> IdaColumnOrder(int FieldCount, const TWizardFields& Wizards)
{
    QList<int> order;
    for (int i = 0; i < FieldCount; ++i)
        order << i;
    std::map<int, int> wanted; // position -> field; the later field overwrites
    for (int i = 0; i < FieldCount && i < Wizards.size(); ++i)
        if (Wizards[i].Position > 0 && Wizards[i].Position <= FieldCount)
            wanted[Wizards[i].Position - 1] = i;
    // With four fields, field 3 at position 1 and field 0 at position 3, the order runs 0 1 2 3,
    // then 3 0 1 2, then 3 1 0 2.
    for (const auto& [position, field] : wanted) {
        order.removeOne(field);
        order.insert(position, field);
    }
    return order;
}
