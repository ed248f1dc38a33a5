/*
 * Joins the type, the four parts of the identifier and the order with backslashes, as in
 * 1\5\12\3\7\2, so that 1 and 12 cannot run together with 11 and 2.
 */
#include "kernel/registers/WCEHistoryLock.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/ElfHash.h"

#include <QString>

TGrfIdt WCEHistoryLockIdt(uint8_t WCEType, const TGrfIdt& Idt, int32_t Order)
{
    const QString text = QString::number(WCEType) + u'\\' + QString::number(Idt.Kind) + u'\\' +
                         QString::number(Idt.Level) + u'\\' + QString::number(Idt.Specif) + u'\\' +
                         QString::number(Idt.Number) + u'\\' + QString::number(Order);
    // The hash is unsigned; the number keeps its 32 bits.
    return TGrfIdt::Make(0, 0, 0, static_cast<int32_t>(ElfHash(StrToAnsiBytes(text))));
}
