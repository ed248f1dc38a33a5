/*
 * Finds the database that the asset register's tables lie in, builds lock keys and display names
 * of history records, and opens the two code files. Both database lookups go through the
 * graphic-file layer: one fetches the work file, the other only asks what the layer already holds.
 * PEOpenCodeFiles builds on the first.
 */
#include "kernel/registers/PERoutines.h"

#include "kernel/base/CommonTypes.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/registers/PECodeFile.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfRoutines.h"

void PEDatabaseName(QString& Name, bool ShowMsg)
{
    Name.clear();
    const ILayerGRFPtr grf = GrfLayer();
    const std::shared_ptr<IGrfFile> file = grf ? grf->WorkFile(ShowMsg) : nullptr;
    if (file)
        Name = file->GetDatabaseName();
}

QString PEKnownDatabaseName()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf && grf->IsWorkFile() ? grf->WorkDatabaseName() : QString();
}

uint32_t PEHistoryKey(const TPEHistoryRec& Rec, int32_t Order)
{
    // Kind 1, level 2, specif 3, number 4 and order 5 give "1\2\3\4\5". The separators keep 1,23
    // apart from 12,3 in the hashed text.
    const QString text = QString::number(Rec.Idt.Kind) + u'\\' + QString::number(Rec.Idt.Level) + u'\\' +
                         QString::number(Rec.Idt.Specif) + u'\\' + QString::number(Rec.Idt.Number) + u'\\' +
                         QString::number(Order);
    return ElfHash(StrToAnsiBytes(text));
}

void PEHistoryRecName(const TGrfIdt& Idt, int32_t Order, QString& Name)
{
    Name = GrfIdtToStr(Idt) + u'/' + QString::number(Order);
}

void PEOpenCodeFiles(std::shared_ptr<IPECodeFile>& CodeFile, std::shared_ptr<ICodeFile>& TitleDeedFile)
{
    QString database;
    PEDatabaseName(database);
    TIdaError error;
    CodeFile = TPECodeFile::OpenForRegister(database, error);
    if (!CodeFile)
        MessageOpenError(QStringLiteral("databáze číselníků GINIS"), database, PECodeFileTable, error);
    // Tried even when the first open failed, so one code file can be null while the other is
    // usable.
    TitleDeedFile = TCodeFile::Open(ftUndetermined, database, PECodeListTable, false, error);
    if (!TitleDeedFile)
        MessageOpenError(QStringLiteral("číselník nabývacích titulů"), database, PECodeListTable, error);
}
