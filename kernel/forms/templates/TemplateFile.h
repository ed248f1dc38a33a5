#pragma once
// The template table: one record per settings template, keyed by mode, group
// name, user and template name. Two such tables exist: "Template" with the
// common templates (user 0) in the database of the template module, and
// "PrivateTemplate" with every user's private templates in the configuration
// database.
//
// Used on the thread whose registry holds the database manager; like every
// table wrapper it belongs to the thread that opened it.
#include "kernel/base/TemplateIntf.h"
#include "kernel/ida/IdaFile.h"

#include <QStringList>

class ITemplateFile : public virtual IidaFile
{
public:
    // Without an open table: False, 0 or the empty text, and nothing written.
    virtual bool Exists(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name) = 0;
    // Template is the record's text; empty and False when there is none.
    virtual bool Read(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name,
                      QString& Template) = 0;
    // Adds or replaces the template; with Default it becomes the only
    // default of its (Mode, GroupName, User) group. A name longer than 64
    // or a group longer than 255 characters is refused with a message.
    virtual bool Write(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name,
                       const QString& Template, bool Default) = 0;
    virtual bool Delete(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name) = 0;
    // Names is replaced by the group's template names in key order.
    virtual void ListNames(TTemplateMode Mode, const QString& GroupName, uint32_t User, QStringList& Names) = 0;
    virtual int Count(TTemplateMode Mode, const QString& GroupName, uint32_t User) = 0;
    // The name of the group's default template; empty when none.
    virtual QString Default(TTemplateMode Mode, const QString& GroupName, uint32_t User) = 0;
    // Why the last Write that failed wrote nothing, in the store's words.
    virtual QString WriteFailure() const { return QString(); }
};
using ITemplateFilePtr = std::shared_ptr<ITemplateFile>;

class TTemplateFile : public TIdaFile, public virtual ITemplateFile
{
public:
    using TIdaFile::TIdaFile;

    static constexpr TidaFileType TableType = ftTemplate;
    static constexpr TVersion TableVersion{5, 1}; // 1.5 (Minor first)
    static constexpr int32_t TableRecordSize = 18;
    static constexpr int NameSize = 64;
    static constexpr int GroupNameSize = 255;
    static const QString CommonTableName;  // "Template"
    static const QString PrivateTableName; // "PrivateTemplate"
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& Wizards();
    static TidaTableInfo TableInfo();

    // Opens (creating or restructuring it when needed) the template table of
    // that name in that database on the database manager's default session.
    // Null when the registry has no database manager (logged by the
    // registry check) or the table cannot be opened (logged as a warning).
    template <class T = TTemplateFile>
    static std::shared_ptr<T> Attach(const QString& DatabaseName, const QString& TableName)
    {
        const IidaSessionPtr session = AttachSession(DatabaseName, TableName);
        if (!session)
            return nullptr;
        TIdaError error;
        std::shared_ptr<T> file = TIdaFile::Open<T>(session, DatabaseName, TableName, QString(), Fields(),
                                                    Indices(), TableInfo(), OpenOptions(), error);
        if (!file)
            AttachFailed(DatabaseName, TableName, error);
        return file;
    }

    bool Exists(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name) override;
    bool Read(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name,
              QString& Template) override;
    bool Write(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name,
               const QString& Template, bool Default) override;
    QString WriteFailure() const override { return FWriteFailure; }
    bool Delete(TTemplateMode Mode, const QString& GroupName, uint32_t User, const QString& Name) override;
    void ListNames(TTemplateMode Mode, const QString& GroupName, uint32_t User, QStringList& Names) override;
    int Count(TTemplateMode Mode, const QString& GroupName, uint32_t User) override;
    QString Default(TTemplateMode Mode, const QString& GroupName, uint32_t User) override;

protected:
    // Stores Rec over the found record OldRec, or adds it when OldRec is
    // null; the last step of Write, inside its transaction.
    virtual bool PutRecord(const void* OldRec, const void* Rec);

private:
    QString FWriteFailure;
    static TidaTableOpenOptions OpenOptions();
    static IidaSessionPtr AttachSession(const QString& DatabaseName, const QString& TableName);
    static void AttachFailed(const QString& DatabaseName, const QString& TableName, const TIdaError& Error);
    // Whether changes of this table go to the archive: not in the
    // configuration database.
    bool Archived() const;
    // The table's range limited to one group of templates; cleared by the caller.
    void RangeOfGroup(TTemplateMode Mode, const QString& GroupName, uint32_t User);
};
