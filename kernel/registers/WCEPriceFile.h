#pragma once
// The price list of the event register ("CENY_PKU"): for a firm, an event
// type, a map level and an operation of that level the price per unit of
// measure, optionally bound to a value of another code book and, on levels
// that allow it, one price per slope class. Prices have no documents.
#include "kernel/base/UserRecords.h"
#include "kernel/registers/WCERegisterFile.h"
#include "kernel/registers/WCETypes.h"

#include <QStringList>

struct TWCEPriceRec
{
    uint8_t WCEType = WCETypeWorking;
    TWCE_IdPriceRec IdPrice;
    TWCE_SpecifPriceRec SpecifPrice;
    QString Comment;
    THistoryRec History;
    bool operator==(const TWCEPriceRec&) const = default;
};

inline const QString WCEPriceTableName = QStringLiteral("CENY_PKU");
const TidaFields& WCEPriceFields();
const TidaIndices& WCEPriceIndices();
const TWizardFields& WCEPriceWizards();
constexpr int32_t WCEPriceRecordSize = 73;
inline const TVersion WCEPriceTableVersion = TVersion::Make(1, 1);

// The seven identifying values joined with "/": "0/5/12/3/0//0".
QString WCEPriceKeyText(uint8_t WCEType, const TWCE_IdPriceRec& IdPrice);

class IWCEPriceFile : public virtual IidaFile
{
public:
    using IidaFile::RecordNull;
    virtual bool ReadRec(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice, bool WithBlobs, TWCEPriceRec& oRec) = 0;
    virtual bool AddRec(const TWCEPriceRec& Rec) = 0;
    virtual bool WriteRec(const TWCEPriceRec& Rec, bool aUseArchiv, bool aUseMemoryBeginEnd) = 0;
    virtual bool DeleteRec(const TWCEPriceRec& Rec) = 0;
    virtual bool ExistIdPrice(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice) = 0;
    virtual bool ClearDb() = 0;
    virtual void RecordNull(TWCEPriceRec& Rec) = 0;
    virtual void OpenFirm() = 0;
    virtual QString GetNameFirm(int32_t Firm) = 0;
    // A price whose identification changed: the old record deleted and the
    // new one written as one change of the application database, so that
    // a failed write leaves the old price in place. Archived as an edit.
    virtual bool ReplaceRec(const TWCEPriceRec& Old, const TWCEPriceRec& New) = 0;
};
using IWCEPriceFilePtr = std::shared_ptr<IWCEPriceFile>;

class TWCEPriceFile : public TWCERegisterFile, public virtual IWCEPriceFile
{
public:
    using TWCERegisterFile::TWCERegisterFile;
    using IWCEPriceFile::RecordNull;

    static IWCEPriceFilePtr Open(TidaTableOpenOptions Options, TIdaError& Error);
    static IWCEPriceFilePtr Open(TidaTableOpenOptions Options, const TidaTableInfo& TableInfo,
                                 const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                                 const QString& Password, TIdaError& Error);

    bool ReadRec(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice, bool WithBlobs, TWCEPriceRec& oRec) override;
    bool AddRec(const TWCEPriceRec& Rec) override;
    bool WriteRec(const TWCEPriceRec& Rec, bool aUseArchiv, bool aUseMemoryBeginEnd) override;
    bool DeleteRec(const TWCEPriceRec& Rec) override;
    bool ExistIdPrice(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice) override;
    bool ClearDb() override;
    void RecordNull(TWCEPriceRec& Rec) override;
    void OpenFirm() override;
    QString GetNameFirm(int32_t Firm) override;
    bool ReplaceRec(const TWCEPriceRec& Old, const TWCEPriceRec& New) override;

    void RecToRecord(const TWCEPriceRec& Rec, void* Record) const;
    void RecordToRec(const void* Record, TWCEPriceRec& Rec) const;
    // The identifier under which a price is locked: its key number.
    static TGrfIdt LockIdt(uint8_t WCEType, const TWCE_IdPriceRec& IdPrice);

    // Called between the deletion and the write of a replacement: a window
    // for tests that make the write fail.
    std::function<void()> OnReplaceWrite;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    bool Find(uint8_t WCEType, const TWCE_IdPriceRec& IdPrice, void* Record, bool WithBlobs);
};

// A sorted list of strings without regard to case, each at most once: the
// chosen prices of a multiple selection by their key numbers.
class TSeleStringList
{
public:
    bool Existuje(const QString& Polozka) const;
    bool Vloz(const QString& Polozka);
    // Removes a present string, adds a missing one.
    bool Zmena(const QString& Polozka);
    bool Vymaz(const QString& Polozka);
    int Count() const { return int(FItems.size()); }
    void Clear() { FItems.clear(); }
    const QStringList& Items() const { return FItems; }

private:
    // The position of Polozka, or where it would go (Found false).
    qsizetype Position(const QString& Polozka, bool& Found) const;
    QStringList FItems;
};
