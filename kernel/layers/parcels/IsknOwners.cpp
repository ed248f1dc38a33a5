#include "kernel/layers/parcels/IsknOwners.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Xml.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknRecordRead.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

namespace {

// Relations and parcels are read this many records at a time.
constexpr int ReadBatch = 1000;
// The owners of these characteristic codes are people: written by name and
// birth number; 1 is a married couple's joint property.
constexpr uint8_t CoupleCode = 1;
constexpr uint8_t PersonCode = 2;
// The column where a firm's business number starts in the full owners text,
// and where the birth number starts after a name (less two for a partner).
constexpr int IdColumn = 58;
constexpr int PartnerIdColumn = 56;

const QString Nbsp = QStringLiteral("&nbsp;");
const QString HiddenBirthNumber = QStringLiteral("RČ: ------/----");
const QString OwnerSheetType = QStringLiteral("30");

bool IsPerson(const tOpSubBase& R) { return R.CharOS_Kod == CoupleCode || R.CharOS_Kod == PersonCode; }

// Every record of Key on Index, handed to Each in index order, read in
// batches until the range ends; false when the index or the range cannot be
// set. The range goes afterwards.
bool ReadRange(IidaDataSource& T, const QString& Index, const QString& Key,
               const std::function<void(const void*)>& Each)
{
    if (T.IndexIndex(Index) < 0)
        return false;
    T.SetActiveIndex(Index);
    if (!T.RangeApplyF({Key}, {Key}))
        return false;
    const iskn::TRangeScope range(T);
    T.First();
    const size_t size = size_t(T.GetRecordSize());
    std::vector<char> buffer(size * ReadBatch, 0);
    int read = 0;
    while (T.RecordsRead(buffer.data(), ReadBatch, read, false, rdForward) && read > 0) {
        for (int i = 0; i < read; ++i) {
            void* rec = buffer.data() + size * size_t(i);
            Each(rec);
            T.RecordNull(rec);
        }
        if (read < ReadBatch)
            break;
    }
    return true;
}

// The values of Field of every record of Key on Index, appended to Values.
bool ReadRangeValues(IidaDataSource& T, const QString& Index, const QString& Key, const QString& Field,
                     QStringList& Values)
{
    const int field = T.FieldIndex(Field);
    if (field < 0)
        return false;
    return ReadRange(T, Index, Key, [&](const void* Rec) { Values << T.GetTrueValue(Rec, field).toString(); });
}

tVla VlaFromRecord(IidaDataSource& T, const void* Rec)
{
    tVla r;
    const iskn::TFieldReader f(T, Rec);
    f.ReadLeading(r.Id, r);
    f.Read("OPSUB_ID", r.OpSub_ID);
    f.Read("TYPRAV_KOD", r.TyPrav_Kod);
    f.Read("TEL_ID", r.Tel_ID);
    f.Read("PODIL_CITATEL", r.Podil_Citatel);
    f.Read("PODIL_JMENOVATEL", r.Podil_Jmenovatel);
    f.Read("DATUM_VZNIKU2", r.Datum_Vzniku2);
    f.Read("RIZENI_ID_VZNIKU2", r.Rizeni_ID_Vzniku2);
    f.Read("PAR_ID", r.Par_ID);
    f.Read("BUD_ID", r.Bud_ID);
    f.Read("JED_ID", r.Jed_ID);
    f.Read("PS_ID", r.PS_ID);
    return r;
}

// The ownership relations of a sheet; empty when the range cannot be set.
tVlas SheetRelations(IidaDataSource& T, const QString& TelId)
{
    tVlas relations;
    ReadRange(T, QStringLiteral("TEL_ID"), TelId, [&](const void* Rec) { relations << VlaFromRecord(T, Rec); });
    return relations;
}


int64_t ShareNumber(const QString& Text)
{
    bool ok = false;
    const qlonglong n = Trim(Text).toLongLong(&ok);
    return ok ? int64_t(n) : 0;
}

QString BirthNumber(const QString& Rc) { return QStringLiteral("RČ: ") + Rc.left(6) + u'/' + Rc.mid(6, 4); }

QString BusinessNumber(uint32_t Ico) { return QStringLiteral("IČ: %1").arg(Ico, 8, 10, QChar(u'0')); }

// A limited text takes Piece only while it stays within the limit.
bool Fits(const QString& Text, const QString& Piece, uint16_t MaxZnaku)
{
    return MaxZnaku == 0 || Text.size() + Piece.size() <= MaxZnaku;
}

IidaTablePtr OpSubTable(const IidaTablePtr& T) { return GetCodebookTable(btOPSUB, T); }

// The subjects of the sheet's relations that Subjects has, in the order of
// the owners texts: relations of type 30 first.
tOpSubBases SortedOwners(const IidaTablePtr& VlaTbl, const IidaTablePtr& Subjects, const QString& TelId)
{
    tVlaIds ids;
    tVlaParData::GetVlaIds(VlaTbl, TelId, ids);
    tVlaParData::SortVlaID(ids, OwnerSheetType);
    tOpSubBases owners;
    for (const tVlaId& id : ids) {
        tOpSubBase r;
        if (tVlaParData::GetOpSub(Subjects, id.OpSub, r))
            owners << r;
    }
    return owners;
}

} // namespace

// The logical record from the stored fields in their order: member k from
// the k-th stored field, as a copy of the record buffer would give it.
tOpSubBase OpSubFromRecord(IidaDataSource& T, const void* Rec)
{
    std::array<int, OpSubBaseFieldCount> at;
    at.fill(-1);
    for (int i = 0, k = 0; i < T.GetFieldCount() && k < OpSubBaseFieldCount; ++i)
        if (T.GetFields(i).Mode == fmData)
            at[size_t(k++)] = i;
    tOpSubBase r;
    const iskn::TFieldReader f(T, Rec);
    int k = 0;
    f.ReadAt(at[k++], r.Id);
    f.ReadAt(at[k++], r.Stav_Dat);
    f.ReadAt(at[k++], r.Datum_Vzniku);
    f.ReadAt(at[k++], r.Datum_Zaniku);
    f.ReadAt(at[k++], r.Priznak_Kontextu);
    f.ReadAt(at[k++], r.Rizeni_ID_Vzniku);
    f.ReadAt(at[k++], r.Rizeni_ID_Zaniku);
    f.ReadAt(at[k++], r.Id_je_1_partner_BSM);
    f.ReadAt(at[k++], r.Id_je_2_partner_BSM);
    f.ReadAt(at[k++], r.Id_Zdroj);
    f.ReadAt(at[k++], r.OpSub_Type);
    f.ReadAt(at[k++], r.CharOS_Kod);
    f.ReadAt(at[k++], r.ICO);
    f.ReadAt(at[k++], r.Doplnek_ICO);
    f.ReadAt(at[k++], r.Nazev);
    f.ReadAt(at[k++], r.Nazev_U);
    f.ReadAt(at[k++], r.Rodne_Cislo);
    f.ReadAt(at[k++], r.Titul_pred_jmenem);
    f.ReadAt(at[k++], r.Jmeno);
    f.ReadAt(at[k++], r.Jmeno_U);
    f.ReadAt(at[k++], r.Prijmeni);
    f.ReadAt(at[k++], r.Prijmeni_U);
    f.ReadAt(at[k++], r.Titul_za_jmenem);
    f.ReadAt(at[k++], r.Cislo_domovni);
    f.ReadAt(at[k++], r.Cislo_orientacni);
    f.ReadAt(at[k++], r.Nazev_ulice);
    f.ReadAt(at[k++], r.Cast_Obce);
    f.ReadAt(at[k++], r.Obec);
    f.ReadAt(at[k++], r.Okres);
    f.ReadAt(at[k++], r.Stat);
    f.ReadAt(at[k++], r.PSC);
    return r;
}

// ---------------------------------------------------------------- relations and subjects

void tVlaParData::GetVlaIds(const QString& Tel_Id, tVlaIds& Ids) { GetVlaIds(nullptr, Tel_Id, Ids); }

void tVlaParData::GetVlaIds(const IidaTablePtr& VlaTbl, const QString& Tel_Id, tVlaIds& Ids)
{
    Ids.clear();
    const IidaTablePtr table = GetCodebookTable(btVLA, VlaTbl);
    if (!table)
        return;
    for (const tVla& v : SheetRelations(*table, Tel_Id)) {
        tVlaId id;
        id.OpSub = v.OpSub_ID;
        id.TyPrav = v.TyPrav_Kod;
        id.PodilCit = ShareNumber(v.Podil_Citatel);
        id.PodilJme = ShareNumber(v.Podil_Jmenovatel);
        Ids << id;
    }
}

void tVlaParData::GetVlaRecs(const QString& Tel_Id, tOpSubBases& aRecs) { GetVlaRecs(nullptr, Tel_Id, aRecs); }

void tVlaParData::GetVlaRecs(const IidaTablePtr& VlaTbl, const QString& Tel_Id, tOpSubBases& aRecs)
{
    aRecs.clear();
    const IidaTablePtr table = GetCodebookTable(btVLA, VlaTbl);
    if (!table)
        return;
    const tVlas relations = SheetRelations(*table, Tel_Id);
    if (relations.isEmpty())
        return;
    const IidaTablePtr subjects = OpSubTable(nullptr);
    if (!subjects)
        return;
    for (const tVla& v : relations) {
        tOpSubBase rec;
        if (GetOpSub(subjects, v.OpSub_ID, rec))
            aRecs << rec;
    }
}

bool tVlaParData::GetOpSub(const QString& Id, void* aRec)
{
    if (!aRec)
        return false;
    const IidaTablePtr table = OpSubTable(nullptr);
    if (!table)
        return false;
    table->RecordNull(aRec);
    return iskn::FindFirst(*table, QStringLiteral("ID"), Id, aRec);
}

bool tVlaParData::GetOpSub(const QString& Id, tOpSubBase& aRec) { return GetOpSub(OpSubTable(nullptr), Id, aRec); }

bool tVlaParData::GetOpSub(const IidaTablePtr& TblSub, const QString& Id, tOpSubBase& aRec)
{
    aRec = tOpSubBase();
    if (!TblSub)
        return false;
    const IidaTablePtr table = OpSubTable(TblSub);
    if (!table)
        return false;
    TidaRecordBuffer rec(table);
    if (!iskn::FindFirst(*table, QStringLiteral("ID"), Id, rec.Data()))
        return false;
    aRec = OpSubFromRecord(*table, rec.Data());
    return true;
}

void tVlaParData::SortVlaID(tVlaIds& Ids, const QString& First)
{
    std::vector<std::pair<QString, tVlaId>> pairs;
    pairs.reserve(size_t(Ids.size()));
    for (const tVlaId& id : Ids)
        pairs.emplace_back(Trim(id.TyPrav), id);
    // Stable, so that relations of one type keep the table's order and the
    // texts come out the same on every run.
    std::stable_sort(pairs.begin(), pairs.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.first, b.first) < 0; });
    Ids.clear();
    for (const auto& [type, id] : pairs)
        if (type == First)
            Ids << id;
    for (const auto& [type, id] : pairs)
        if (type != First)
            Ids << id;
}

// ---------------------------------------------------------------- texts of a subject

QString tVlaParData::SestavitJmenoOpSub(const tOpSubBase* aRec, bool BSM, bool OutRC, bool PouzeJmeno,
                                        bool PrazdneRC, bool Html, bool ZadneRC, bool OddelitId)
{
    if (!aRec)
        return QString();
    const tOpSubBase& r = *aRec;
    // The subject's own texts are escaped before the layout's entities go
    // in, so that a name holding "<" or "&" cannot break a page built from it.
    const auto own = [Html](const QString& s) { return Html ? EncodeXmlEntities(s, false) : s; };
    const auto shown = [Html](const QString& s) { return Html ? DecodeXmlEntities(s) : s; };
    const bool couple = r.CharOS_Kod == CoupleCode;
    const QString lead = Html ? Nbsp : QStringLiteral(" ");
    const QString coupleLead = lead + QStringLiteral("SJM ");

    QString text = couple ? coupleLead : lead;
    text += own(r.Titul_pred_jmenem) + own(r.Prijmeni) + u' ' + own(r.Jmeno);
    if (!r.Titul_za_jmenem.isEmpty())
        text += u',' + own(r.Titul_za_jmenem);
    const QString bare = Trim(shown(text));
    if (bare.isEmpty())
        text = u' ' + own(r.Nazev);
    else if (bare == QLatin1String("SJM"))
        text = coupleLead + own(r.Nazev);

    if (PouzeJmeno)
        return text;
    const int fill = OddelitId ? std::max(2, int((BSM ? PartnerIdColumn : IdColumn) - shown(text).size())) : 1;
    text += Html ? Nbsp.repeated(fill + 5) : QString(fill, u' ');
    if (ZadneRC)
        return text;
    if (!r.Rodne_Cislo.isEmpty()) {
        if (OutRC)
            text += own(BirthNumber(r.Rodne_Cislo));
        else if (PrazdneRC)
            text += HiddenBirthNumber;
    } else {
        text += Html ? Nbsp.repeated(18) : QString(14, u' ');
    }
    return text;
}

QString tVlaParData::SestavitAdresuOpSub(const tOpSubBase* aRec)
{
    if (!aRec)
        return QString();
    const tOpSubBase& r = *aRec;
    QString text = r.Cast_Obce.isEmpty() ? QString() : r.Cast_Obce + u',';
    if (!r.Nazev_ulice.isEmpty())
        text += r.Nazev_ulice + u' ';
    if (r.Cislo_domovni != 0)
        text += QString::number(r.Cislo_domovni);
    if (!r.Cislo_orientacni.isEmpty())
        text += u'(' + r.Cislo_orientacni + u')';
    const auto add = [&text](const QString& Part) {
        if (Part.isEmpty())
            return;
        if (!Trim(text).isEmpty())
            text += u',';
        text += Part;
    };
    add(r.Obec);
    add(r.PSC != 0 ? QString::number(r.PSC) : QString());
    add(r.Okres);
    return text;
}

QString GetPartnerText(const IidaTablePtr& TblSub, const QString& PartnerId, bool Address, bool OutRC)
{
    tOpSubBase partner;
    if (!tVlaParData::GetOpSub(TblSub, PartnerId, partner))
        return QString();
    QString text = Trim(tVlaParData::SestavitJmenoOpSub(&partner, true, OutRC, false, false, false, false, false));
    if (Address) {
        if (!text.isEmpty())
            text += OwnerLineBreak;
        text += tVlaParData::SestavitAdresuOpSub(&partner);
    }
    return text;
}

QString GetOpSubIdentText(const tOpSubBase& aRec, bool OutRC)
{
    if (!IsPerson(aRec))
        return aRec.ICO == 0 ? QString() : BusinessNumber(aRec.ICO);
    if (aRec.Rodne_Cislo.isEmpty())
        return QString();
    return OutRC ? BirthNumber(aRec.Rodne_Cislo) : HiddenBirthNumber;
}

// ---------------------------------------------------------------- owners of a sheet

QString tVlaParData::GetVlaParStr(const QString& Tel_Id, bool OutRC)
{
    const IidaTablePtr vla = OpenIsknTable(btVLA, 0, false);
    const IidaTablePtr subjects = vla ? OpenIsknTable(btOPSUB, 0, false) : nullptr;
    if (!subjects)
        return QString();
    return GetVlaParStr(vla, subjects, Tel_Id, OutRC, 0);
}

QString tVlaParData::GetVlaParStr(const IidaTablePtr& VlaTbl, const IidaTablePtr& OpSubTbl, const QString& Tel_Id,
                                  bool OutRC)
{
    return GetVlaParStr(VlaTbl, OpSubTbl, Tel_Id, OutRC, 0);
}

QString tVlaParData::GetVlaParStr(const IidaTablePtr& VlaTbl, const IidaTablePtr& OpSubTbl, const QString& Tel_Id,
                                  bool OutRC, uint16_t MaxZnaku)
{
    const bool limited = MaxZnaku > 0;
    const IidaTablePtr subjects = OpSubTable(OpSubTbl);
    if (!subjects)
        return QString();
    QString result;
    for (const tOpSubBase& r : SortedOwners(VlaTbl, subjects, Tel_Id)) {
        if (limited && !result.isEmpty())
            result += QStringLiteral("; ");
        if (r.CharOS_Kod == CoupleCode) {
            const QString first = GetPartnerText(subjects, r.Id_je_1_partner_BSM, false, OutRC);
            if (!first.isEmpty()) {
                if (!result.isEmpty() && !limited)
                    result += OwnerLineBreak;
                if (!Fits(result, first, MaxZnaku))
                    return result;
                result += first;
            }
            QString second = GetPartnerText(subjects, r.Id_je_2_partner_BSM, true, OutRC);
            if (!second.isEmpty()) {
                second = limited ? QStringLiteral(" a ") + QString(second).replace(OwnerLineBreak, QStringLiteral(" "))
                                 : OwnerLineBreak + second;
                if (!Fits(result, second, MaxZnaku))
                    return result;
                result += second;
            }
            continue;
        }
        QString name;
        if (IsPerson(r)) {
            name = Trim(SestavitJmenoOpSub(&r, false, OutRC, false, false, false, false, false));
        } else {
            name = r.Nazev;
            if (!limited)
                name += QString(std::max(2, int(IdColumn - name.size())), u' ') + BusinessNumber(r.ICO);
            if (r.Doplnek_ICO != 0)
                name += QStringLiteral("-%1").arg(r.Doplnek_ICO, 3, 10, QChar(u'0'));
        }
        if (!result.isEmpty() && !limited)
            result += OwnerLineBreak;
        // The name goes in whatever its length: a limited text shows at
        // least whose the sheet is.
        result += name;
        const QString address = SestavitAdresuOpSub(&r);
        if (address.isEmpty())
            continue;
        if (limited) {
            const QString piece = QStringLiteral(", ") + address;
            if (!Fits(result, piece, MaxZnaku))
                return result;
            result += piece;
        } else {
            result += OwnerLineBreak + OwnerLineBreak + address;
        }
    }
    return result;
}

QString tVlaParData::GetVlaParStr(const IidaTablePtr& VlaTbl, const IidaTablePtr& OpSubTbl, const QString& Tel_Id,
                                  uint16_t MaxZnaku)
{
    const IidaTablePtr subjects = OpSubTable(OpSubTbl);
    if (!subjects)
        return QString();
    QString result;
    for (const tOpSubBase& r : SortedOwners(VlaTbl, subjects, Tel_Id)) {
        const QString name =
            IsPerson(r) ? Trim(SestavitJmenoOpSub(&r, false, false, true, false, false, true, false)) : r.Nazev;
        if (name.isEmpty())
            continue;
        const QString item = result.isEmpty() ? name : QStringLiteral(", ") + name;
        if (MaxZnaku > 0 && !Fits(result, item, MaxZnaku))
            break;
        result += item;
    }
    return result;
}

// ---------------------------------------------------------------- parcels of a subject

void GetOpSubParIds(const QString& OpSubId, tLongIDs& Ids)
{
    Ids.clear();
    // An empty identifier would follow every subject that is no couple's
    // partner, and their sheets.
    if (OpSubId.isEmpty())
        return;
    const IidaTablePtr vla = OpenIsknTable(btVLA, 0, false);
    if (!vla || vla->IndexIndex(QStringLiteral("OPSUB_ID")) < 0)
        return;
    const IidaTablePtr subjects = OpenIsknTable(btOPSUB, 0, false);
    if (!subjects)
        return;
    QStringList follow{OpSubId};
    for (const QString& index : {QStringLiteral("BSM1"), QStringLiteral("BSM2")})
        if (!ReadRangeValues(*subjects, index, OpSubId, QStringLiteral("ID"), follow))
            return;
    QStringList sheets;
    for (const QString& subject : follow)
        if (!ReadRangeValues(*vla, QStringLiteral("OPSUB_ID"), subject, QStringLiteral("TEL_ID"), sheets))
            return;
    sheets.removeAll(QString());
    if (sheets.isEmpty())
        return;
    const IidaTablePtr parcels = OpenIsknTable(btPAR, 0, false);
    if (!parcels)
        return;
    tLongIDs found;
    for (const QString& sheet : sheets)
        if (!ReadRangeValues(*parcels, QStringLiteral("TEL_ID"), sheet, QStringLiteral("ID"), found))
            return;
    Ids = found;
}
