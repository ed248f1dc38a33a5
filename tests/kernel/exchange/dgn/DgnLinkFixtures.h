#pragma once
// The database side of drawings laid for the imports with database linkage:
// an element's linkage to a record of an entity, and the dBase tables
// beside the drawing (the catalogue MSCATLOG and the entity tables) written
// through shapelib.
#include "kernel/base/AnsiText.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/exchange/dgn/DgnElement.h"

#include <QFile>
#include <QList>
#include <QPair>
#include <QStringList>
#include <gtest/gtest.h>
#include <shapefil.h>

namespace dgnlinkfixtures {

// The linkage of one record of an entity, after an element's body.
inline QByteArray WithLink(QByteArray Element, uint16_t Entity, int32_t MsLink)
{
    tDbLinkParam p;
    p.EntNum = Entity;
    p.MsLink = MsLink;
    const TLink8 words = DgnDatabaseLinkage(p);
    const QByteArray raw = DgnWordsToRaw(words.data(), int(words.size()));
    Element += raw;
    const int follow = (uint8_t(Element[2]) | (uint8_t(Element[3]) << 8)) + int(raw.size()) / 2;
    Element[2] = char(follow & 0xFF);
    Element[3] = char((follow >> 8) & 0xFF);
    return Element;
}

// A dBase table of text fields and an MSLINK, each row the MSLINK and the
// texts; Ldid the language byte, Cpg the ".cpg" beside it (none when
// empty), texts coded in CodePage.
inline void WriteDbf(const QString& Path, const QStringList& TextFields, const QList<QPair<int, QStringList>>& Rows,
                     int Ldid, const QByteArray& Cpg, int CodePage)
{
    DBFHandle h = DBFCreateEx(QFile::encodeName(Path).constData(), QByteArray("LDID/" + QByteArray::number(Ldid)));
    ASSERT_TRUE(h);
    DBFAddField(h, "MSLINK", FTInteger, 10, 0);
    for (const QString& f : TextFields)
        DBFAddField(h, f.toLatin1().constData(), FTString, 40, 0);
    for (int r = 0; r < Rows.size(); ++r) {
        DBFWriteIntegerAttribute(h, r, 0, Rows[r].first);
        for (int i = 0; i < Rows[r].second.size(); ++i) {
            QByteArray bytes = AnsiEncode(Rows[r].second[i]);
            if (CodePage != cpWin1250)
                bytes = ConvertCodePage(bytes, cpWin1250, CodePage);
            DBFWriteStringAttribute(h, r, i + 1, bytes.constData());
        }
    }
    DBFClose(h);
    if (!Cpg.isEmpty()) {
        QFile f(Path.left(Path.lastIndexOf(u'.')) + QStringLiteral(".cpg"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Cpg);
    }
}

// The catalogue: entity number and table name.
inline void WriteCatalogue(const QString& Path, const QList<QPair<int, QString>>& Entities)
{
    DBFHandle h = DBFCreateEx(QFile::encodeName(Path).constData(), "LDID/87");
    ASSERT_TRUE(h);
    DBFAddField(h, "TABLENAME", FTString, 32, 0);
    DBFAddField(h, "ENTITYNUM", FTInteger, 10, 0);
    for (int r = 0; r < Entities.size(); ++r) {
        DBFWriteStringAttribute(h, r, 0, Entities[r].second.toLatin1().constData());
        DBFWriteIntegerAttribute(h, r, 1, Entities[r].first);
    }
    DBFClose(h);
}

} // namespace dgnlinkfixtures
