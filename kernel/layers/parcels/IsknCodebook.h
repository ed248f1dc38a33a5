#pragma once
// The service layer between the cadastre's block tables and the parcel
// layer's browsers, frames and searches: opening a block's table in the
// cadastre database, code books that turn codes into names, printed parcel
// numbers and proceedings, buildings, ownership sheets and their parcels, and
// the time stamp the parcel layer keeps in a table stream.
//
// Main thread only. Nothing is cached: a routine handed an open table of the
// right block uses it, otherwise it opens the block's table for the call.
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/parcels/IsknTables.h"
#include "kernel/layers/parcels/ParTypes.h"

#include <QMap>
#include <QString>
#include <QVariant>

// The cadastre database: the one the server client names for the parcel
// layer; empty without the client.
QString IsknDatabaseName();

// The block's table in the cadastre database, tested for its kind, and with
// Test for its fields and indexes; a RecordSize other than 0 is tested too.
// Null when it cannot be opened (the caller reports it).
IidaTablePtr OpenIsknTable(tBlockType Block, uint16_t RecordSize, bool Test);
IidaTablePtr OpenIsknTable(tBlockType Block, TVersion Version, uint16_t RecordSize, bool AddSelect,
                           TidaTableOpenOptions Options);
// T when it is the block's table, else the block's table opened untested.
IidaTablePtr GetCodebookTable(tBlockType Block, const IidaTablePtr& T);

class tIsknCodebook
{
public:
    // The record of the code book whose first field equals Code, found by
    // the primary index; T must be the block's table.
    static bool GetRecord(tBlockType aType, const IidaTablePtr& T, const QVariant& Code, void* aRec);
    // The code's name; names that ended before today end with "#". The
    // default for an empty or zero code (no table opened), an unknown code
    // and a block without names.
    static QString GetText(tBlockType aType, const IidaTablePtr& T, const QVariant& Code, const QString& aDefault);
    static bool GetTypJpv(const IidaTablePtr& T, const QString& Kod, int& Tpr_Kod, QString& Nazev);
    static QString GetTypParcely(uint8_t Kod);
    static void GetTypParcelyLst(QMap<uint8_t, QString>& aLst);
    static tKatuze GetKatuzeLogicRec(IidaDataSource& T, const void* RealRec);
    // Every area, by name or by code; empty when the read is not whole.
    static bool GetKatuzeRecs(const IidaTablePtr& T, tKatuzeRecs& aRecs, bool SortByName);
};

QString PlotNumberToStr(const TPlotNumber& Number);
// 123, 123/4, 123-2, 123/4-2: the cadastre's own form, the part after "-".
QString ParNumberToStr(int32_t Tribe, uint16_t Sap, uint8_t Part);
QString ParNumberToStr(const tPar& Par);
QString ParGraphicTypeToStr(uint16_t Type);
bool GetTelNumber(const IidaTablePtr& T, const QString& TelId, uint32_t& Number);
// Id holds TelId even when the building is not found.
bool GetBudRec(const IidaTablePtr& T, const QString& BudId, tBud& Rec);
QString GetMapSheetName(const IidaTablePtr& T, const QString& MapSheetId);
// "V-1234/2015-567": type, number, year and the identifier's last three
// characters, "??" for what is missing.
QString GetRizeniText(const IidaTablePtr& T, const QString& RizeniId);
// The identifiers of the parcels of an ownership sheet, in index order;
// empty when the read is not whole.
tLongIDs GetTelParIds(const IidaTablePtr& T, const QString& TelId);

// The table stream "GRF-INFO": a date-time as 8 bytes, little endian.
inline const QString GrfInfoStream = QStringLiteral("GRF-INFO");
bool ReadGrfInfo(IidaTable& T, TDateTime& Value);
bool WriteGrfInfo(IidaTable& T, TDateTime Value);

// The other legal relations "k" the property (Kind 0 parcel, 1 building,
// 2 unit); empty when the table lacks the kind's index.
bool GetJpvRecs(const IidaTablePtr& T, const QString& Id, tJPVBases& Recs, int Kind);
// Keeps the first relation of each type, in order.
void RemoveDuplicateJpv(tJPVBases& Recs);
// By creation date, undated first; relations of equal dates keep their order.
void SortJpvByDate(tJPVBases& Recs);
// Appends, for each relation naming a subject "k", that subject's relations
// that concern no parcel.
void AddSubjectJpvRecs(const IidaTablePtr& T, tJPVBases& Recs);

// The date of the cadastre data: the comment of PAR's table information, or
// else its creation date as "dd.mm.yyyy"; empty without PAR.
QString GetIsknDataDate();
// A temporary parcel table "<_Par....>" of the cadastre database holding
// those of Ids that the stored PAR has; false, with no table kept, when it
// holds none. The shared stored procedure of the parcel files is cleared.
bool MakeParTempTable(const tLongIDs& Ids, QString& TableName);
// One parcel of the stored PAR of the cadastre database (opened for the
// call), by its register identifier or by parcel number.
bool GetParRecById(const QString& Id, tPar& Rec);
bool GetParBufById(const QString& Id, void* Rec);
bool GetParRecByPlotID(const tPlotID& Id, tPar& Rec, uint8_t Druh_Cislovani_Par, bool ZE);
bool GetParBufByPlotID(const tPlotID& Id, void* Rec, uint8_t Druh_Cislovani_Par, bool ZE);
// The name of the first protection of a parcel (or, with Building, of a
// building), "#" appended when it ended before today; empty when none.
QString GetOchranaText(const IidaTablePtr& T, const QString& Id, bool Building);
