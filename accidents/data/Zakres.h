#pragma once
// The sketch ("zákres") of an RZV accident: the graphic objects on the
// sketch levels 20 to 27 whose Specif is the number of the accident
// they belong to. Each sketch object has a row in the table with the suffix
// "_NehZak" (the callers build the name after the graphic file's table),
// which may number it within its accident (the number then shown as its
// label) and describe it.
//
// The table opens on the main thread: it reads the thread's registry for the
// database manager and the archive of changes.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/UserRecords.h"
#include "kernel/ida/IdaFile.h"

#include <QString>
#include <QVariantList>
#include <cstdint>
#include <memory>

extern const QString cZakresSuffix;  // "_NehZak"
extern const QString cZakresComment; // "Zákres"

inline constexpr TVersion cZakresVersion{0, 1}; // 1.0
inline constexpr int cZakresRecordSize = 44;

// 12 fields (11 stored), 3 indexes, 12 columns.
struct tZakresDef
{
    static TidaFields Fields();
    static TidaIndices Indices();
    // The browser columns every sketch browser starts from. Shared and
    // constant: a browser that searches for one accident sets its search
    // values on a copy.
    static const TWizardFields& Wizards();
};

struct TZakresRec
{
    TGrfIdt Idt;      // Specif: the accident's number
    int32_t Id = 0;   // the object's number within its accident, when shown
    QString Popis;
    bool Zobrazit = false;
    THistoryRec History;

    bool operator==(const TZakresRec&) const = default;
    QVariantList Values() const;
    bool SetValues(const QVariantList& V);
};

class IZakresFile;
using IZakresFilePtr = std::shared_ptr<IZakresFile>;

class IZakresFile : public virtual IidaFile
{
public:
    // The row of the graphic identifier; false, with Rec empty, when none.
    virtual bool Read(const TGrfIdt& Idt, TZakresRec& Rec) = 0;
    // Adds the row; a change the archive keeps.
    virtual bool Add(const TZakresRec& Rec) = 0;
    // Rewrites the row of Rec's identifier, or adds it.
    virtual bool Write(const TZakresRec& Rec) = 0;
    virtual bool Delete(const TGrfIdt& Idt) = 0;
    // Whether the accident has any sketch row.
    virtual bool ExistsZakres(int32_t Nehoda) = 0;
    // Whether the accident already has a shown object numbered Id.
    virtual bool ExistsZakresId(int32_t Nehoda, int32_t Id) = 0;
    // The highest number of the accident's shown objects plus 1; 0 when it
    // has none.
    virtual int32_t NextFreeZakresId(int32_t Nehoda) = 0;
    // Deletes every sketch row of the accident, shown or not, in one
    // transaction: all of them or none. The archive gets them as one array.
    virtual bool DeleteZakres(int32_t Nehoda) = 0;
    // Clear (of IidaFile) deletes every row of the table.
};

class TZakresFile : public TIdaFile, public virtual IZakresFile
{
public:
    using TIdaFile::TIdaFile;

    // Opens the table of the session SessionName (the default session when
    // empty); Result gets it, or null. With ShowError the user is told why
    // it could not be opened.
    static bool Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                     const QString& Password, bool CanCreate, bool ShowError, IZakresFilePtr& Result);

    bool Read(const TGrfIdt& Idt, TZakresRec& Rec) override;
    bool Add(const TZakresRec& Rec) override;
    bool Write(const TZakresRec& Rec) override;
    bool Delete(const TGrfIdt& Idt) override;
    bool ExistsZakres(int32_t Nehoda) override;
    bool ExistsZakresId(int32_t Nehoda, int32_t Id) override;
    int32_t NextFreeZakresId(int32_t Nehoda) override;
    bool DeleteZakres(int32_t Nehoda) override;
};
