/*
 * Reads counts and texts of stored definition data, comparing each size with the bytes left and
 * throwing EObjectReadError on a bad one.
 */
#include "kernel/definitions/DefinitionData.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/objects/GrfObject.h"

namespace {

QString ReadAnsi(TStreamReader& R, int64_t Length)
{
    // Checked before the bytes are taken: a length of 10 with 4 bytes left throws, and so does a
    // negative 32-bit length; 0 passes.
    if (Length < 0 || Length > R.Left())
        throw EObjectReadError(QStringLiteral("neplatná délka textu (") + QString::number(Length) + u')');
    QByteArray Bytes = R.Bytes(Length);
    return AnsiBytesToStr(Bytes);
}

} // namespace

int32_t CheckedCount(TStreamReader& R, int64_t Count, int64_t ItemSize)
{
    // With 19 bytes left, 5 items of 4 bytes fail, while 4 pass.
    if (Count < 0 || Count * ItemSize > R.Left())
        throw EObjectReadError(QStringLiteral("neplatný počet položek (") + QString::number(Count) + u')');
    return int32_t(Count);
}

QString ReadShortAnsi(TStreamReader& R) { return ReadAnsi(R, R.U8()); }
QString ReadLongAnsi(TStreamReader& R) { return ReadAnsi(R, R.I32()); }

void RaiseUnknownDataVersion(int Version)
{
    throw EObjectReadError(QStringLiteral("neznámá verze dat (") + QString::number(Version) + u')');
}
