// Saving documents of the site browser into files: the focused document
// into a file of the user's choice, the marked ones into a folder, and the
// export of the marked ones into a folder tree of their topics. A stored
// name or topic comes from pasted streams and older stores as it was
// given: each component is reduced to a plain name before it is joined, so
// every file lands inside the chosen folder; and a file is replaced only
// once its new content is whole.
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/base/OutputFiles.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StreamAdapters.h"
#include "kernel/forms/cfg/Progress.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

std::function<QString(const QString& Title, const QString& Name)> TBrwDocumentSite::SaveFileChooser;
std::function<QString(const QString& Title)> TBrwDocumentSite::FolderChooser;

namespace {

// The levels of Name that name something, joined by "_"; empty when none.
QString PlainLevels(const QString& Name)
{
    QStringList parts;
    for (const QString& p : QString(Name).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/')))
        if (!p.isEmpty() && p != QStringLiteral(".") && p != QStringLiteral(".."))
            parts << p;
    return parts.join(QLatin1Char('_'));
}

} // namespace

QString DocumentPlainName(const QString& Name)
{
    const QString plain = PlainLevels(Name);
    return plain.isEmpty() ? QStringLiteral("dokument") : plain;
}

QString DocumentExportPath(const QString& Folder, const QString& Topic, const QString& SourceName)
{
    QString path = Folder;
    // A level that names nothing ("..") adds no folder.
    for (const QString& level : Topic.split(QLatin1Char('\\'), Qt::SkipEmptyParts))
        if (const QString plain = PlainLevels(level); !plain.isEmpty())
            path += QLatin1Char('/') + plain;
    return path + QLatin1Char('/') + DocumentPlainName(SourceName);
}

TReadResult TBrwDocumentSite::SaveDocumentFile(const TDocumentSiteRec& Head, const QString& FileName, QString& Why)
{
    QSaveFile file(FileName);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) {
        Why = WriteFailureText(file, errno);
        return lrError;
    }
    const IStreamPtr stream = std::make_shared<TStreamAdapter2>(&file);
    const TReadResult r = FDocSiteFile->ReadDocData(Head.DocId, stream, pmProgress, Head.SourceName, nullptr);
    if (r != lrOK) {
        // The file's own failure (a full disk) is the cause the user can
        // mend; else the store's.
        Why = file.error() != QFileDevice::NoError ? WriteFailureText(file, 0) : FDocSiteFile->GetLastErrorStr();
        // An existing file keeps its content; a new one is not made.
        file.cancelWriting();
        file.commit();
        return r;
    }
    return CommitWritten(file, &Why) ? lrOK : lrError;
}

QString TBrwDocumentSite::SaveErrorText(const TDocumentSiteRec& Head, const QString& Why)
{
    return QStringLiteral("Chyba při ukládání dokumentu") + Head.SourceName +
           (Why.isEmpty() ? QString() : QStringLiteral(" - ") + Why);
}

void TBrwDocumentSite::mniDocumentsSaveClick()
{
    if (!FDocSiteFile)
        return;
    const int marked = MultiMode() && FSelectFile ? FSelectFile->GetRecordCount() : 0;
    if (marked == 0) {
        if (FSelect.DocId == 0)
            return;
        const QString title = QStringLiteral("Uložit dokument ") + FSelect.SourceName;
        const QString name = DocumentPlainName(FSelect.SourceName);
        const QString chosen =
            SaveFileChooser ? SaveFileChooser(title, name) : QFileDialog::getSaveFileName(this, title, name);
        if (chosen.isEmpty())
            return;
        QString why;
        if (SaveDocumentFile(FSelect, chosen, why) == lrError)
            MessageError(SaveErrorText(FSelect, why));
        return;
    }
    const QString title = QStringLiteral("Uložit dokumenty (") + QString::number(marked) + u')';
    const QString folder = FolderChooser ? FolderChooser(title) : QFileDialog::getExistingDirectory(this, title);
    if (folder.isEmpty())
        return;
    ReadSelect(pmProgress, QStringLiteral("Ukládání dokumentů"), [&](const TDocumentSiteRec& Head) {
        if (ProgressInterrupted())
            return;
        const QString target = QDir(folder).filePath(DocumentPlainName(Head.SourceName));
        if (QFileInfo::exists(target) &&
            !ProgressQuestion(QStringLiteral("Owerride"), QStringLiteral("Přepsat existující dokumenty?")))
            return;
        QString why;
        const TReadResult r = SaveDocumentFile(Head, target, why);
        if (r == lrAbort)
            ProgressInterrupt();
        else if (r == lrError)
            ProgressError(SaveErrorText(Head, why));
    });
}

void TBrwDocumentSite::mniDocumentsExportClick()
{
    if (!FDocSiteFile)
        return;
    const int marked = MultiMode() && FSelectFile ? FSelectFile->GetRecordCount() : 0;
    const QString title =
        QStringLiteral("Exportovat dokumenty (") + QString::number(marked) + QStringLiteral(") do stromové struktury");
    const QString folder = FolderChooser ? FolderChooser(title) : QFileDialog::getExistingDirectory(this, title);
    if (folder.isEmpty())
        return;
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    const TTriStateCollision overwrite = cfg ? cfg->GetDocument().SaveOverwrite : gcsRequest;
    ReadSelect(pmProgress, QStringLiteral("Export dokumentů"), [&](const TDocumentSiteRec& Head) {
        if (ProgressInterrupted())
            return;
        const QString topic = Head.Topic == 0 ? QString() : FDocSiteFile->ReadTopic(Head.Topic, QStringLiteral("???"));
        const TReadResult r = FDocSiteFile->SaveDoc(Head.DocId, DocumentExportPath(folder, topic, Head.SourceName),
                                                    pmProgress, Head.SourceName, nullptr, overwrite);
        if (r == lrAbort)
            ProgressInterrupt();
        else if (r == lrError)
            ProgressError(QStringLiteral("Chyba při ukládání dokumentu") + Head.SourceName);
    });
}
