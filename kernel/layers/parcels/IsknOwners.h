#pragma once
// Who holds an ownership sheet of the cadastre, and the owners written as
// text: the entitled subjects (OPSUB) linked to a sheet (TEL) through the
// ownership relations (VLA), with their shares, names, birth or business
// numbers and addresses. The parcel browser's owner column and the cadastre
// frames show these texts.
//
// Lines of these texts are separated by line feed followed by carriage
// return, in that order (OwnerLineBreak). Main thread only; nothing is
// cached: a routine handed a table of the right block uses it, otherwise it
// opens the block's table for the call. No routine shows a message: a table
// that cannot be opened gives an empty text, an empty list or false.
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/parcels/IsknTables.h"

#include <QString>
#include <cstdint>

inline const QString OwnerLineBreak = QStringLiteral("\n\r");

// A subject from a record of an OPSUB table of T's layout.
tOpSubBase OpSubFromRecord(IidaDataSource& T, const void* Rec);

class tVlaParData
{
public:
    // One reference per ownership relation of the sheet, in the order of
    // the index TEL_ID; every relation counts, however many the sheet has.
    static void GetVlaIds(const QString& Tel_Id, tVlaIds& Ids);
    static void GetVlaIds(const IidaTablePtr& VlaTbl, const QString& Tel_Id, tVlaIds& Ids);
    // For each relation of the sheet in that order, the subject it names;
    // relations of a missing subject are skipped, a subject named twice is
    // listed twice.
    static void GetVlaRecs(const QString& Tel_Id, tOpSubBases& aRecs);
    static void GetVlaRecs(const IidaTablePtr& VlaTbl, const QString& Tel_Id, tOpSubBases& aRecs);
    // The subject by its identifier: into a record buffer of OPSUB's layout
    // (cleared first), or as the logical record (each member from the stored
    // field at its position). The table form is false without a table.
    static bool GetOpSub(const QString& Id, void* aRec);
    static bool GetOpSub(const QString& Id, tOpSubBase& aRec);
    static bool GetOpSub(const IidaTablePtr& TblSub, const QString& Id, tOpSubBase& aRec);

    // The owners of the sheet, one item per line (MaxZnaku 0) or one line of
    // at most MaxZnaku characters (items after "; "); OutRC lets birth
    // numbers be shown. The first form opens VLA and OPSUB and is empty when
    // either cannot be opened.
    static QString GetVlaParStr(const QString& Tel_Id, bool OutRC);
    static QString GetVlaParStr(const IidaTablePtr& VlaTbl, const IidaTablePtr& OpSubTbl, const QString& Tel_Id,
                                bool OutRC);
    static QString GetVlaParStr(const IidaTablePtr& VlaTbl, const IidaTablePtr& OpSubTbl, const QString& Tel_Id,
                                bool OutRC, uint16_t MaxZnaku);
    // The short list: the owners' names joined by ", ", with MaxZnaku above 0
    // no longer than that.
    static QString GetVlaParStr(const IidaTablePtr& VlaTbl, const IidaTablePtr& OpSubTbl, const QString& Tel_Id,
                                uint16_t MaxZnaku);

    // The name line of a subject. With Html the subject's own texts are
    // escaped and the blanks of the layout are "&nbsp;"; lengths count the
    // entities as the characters they stand for.
    static QString SestavitJmenoOpSub(const tOpSubBase* aRec, bool BSM, bool OutRC, bool PouzeJmeno, bool PrazdneRC,
                                      bool Html, bool ZadneRC, bool OddelitId);
    // "A,B 12(3),C,11000,D": part of town, street and numbers, municipality,
    // postcode and district, each only when set.
    static QString SestavitAdresuOpSub(const tOpSubBase* aRec);
    // The references whose trimmed type equals First exactly, then the
    // others, each group ordered by type without regard to case; equal types
    // keep their order.
    static void SortVlaID(tVlaIds& Ids, const QString& First);
};

// The name line of a couple's partner (trimmed), with Address followed by a
// line break and the partner's address; empty when the partner is missing.
QString GetPartnerText(const IidaTablePtr& TblSub, const QString& PartnerId, bool Address, bool OutRC);
// "IČ: 00001234" for a firm (empty for IČ 0); for a person "RČ: " and the
// birth number, or "RČ: ------/----" without OutRC; empty without one.
QString GetOpSubIdentText(const tOpSubBase& aRec, bool OutRC);
// The register identifiers of the parcels on every sheet where the subject,
// or a couple of which it is a partner, holds an ownership relation; a sheet
// reached twice gives its parcels twice. Empty on any failure.
void GetOpSubParIds(const QString& OpSubId, tLongIDs& Ids);
