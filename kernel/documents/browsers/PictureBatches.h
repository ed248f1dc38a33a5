#pragma once
// The picture and web-link edits that both document browsers run over
// their checked documents: one document's content read, the question
// before it asked, the picture decoded, changed by the command's step and
// stored back in place of the old content (ModifyDoc keeps the old
// document whole when the write fails). The steps of the commands
// (resize, rotate, flip, format) are shared; each browser reports with its
// own texts. Main thread only.
#include "kernel/base/PictureIntf.h"
#include "kernel/documents/metadata/gui/FrmPictureResize.h"
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/ida/IdaIntf.h"

#include <functional>

// Changes one picture (it may replace it) and its head (for example its
// name); true when the document is to be rewritten.
using TModifyPictureProc = std::function<bool(TDocumentSiteRec& Head, IGdiPicturePtr& Picture)>;

enum TPictureStepResult { psChanged, psUnchanged, psSkipped, psAbort, psReadError, psWriteError };

// Reads the document, asks the question keyed by Caption (with "Provést"
// and "Přeskočit" and the preset ModifyPictures), runs Proc and stores the
// changed picture with the head's size, update user and time; Head is the
// stored head after psChanged. ModifyOneDocument leaves the content's
// change to Change (false: nothing to store).
// Ask false leaves the question out.
TPictureStepResult ModifyOneDocument(const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head,
                                     const QString& Caption, const QString& QuestionTable,
                                     const std::function<bool(TDocumentSiteRec& Head, QByteArray& Data)>& Change,
                                     bool Ask = true);
TPictureStepResult ModifyOnePicture(const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head,
                                    const QString& Caption, const QString& QuestionTable,
                                    const TModifyPictureProc& Proc);

// Puts the head into the row of Key of a browser's table (a table of the
// head's fields, maybe more: Extra sets them); a missing row is added only
// with Add. False when there was no row and none was added.
bool PutHeadRow(const IidaTablePtr& Table, const QVariantList& Key, const TDocumentSiteRec& Head, bool Add,
                const std::function<void(void* Rec)>& Extra = nullptr);

// The steps of the commands. The warnings go to the progress.
TModifyPictureProc ResizePictureProc(int Width, int Height, bool KeepAspect, TPictureResizeUnits Unit,
                                     TJpegQuality Quality);
// Tag 1, 2, 3: 90°, 180°, 270°; JPEG pictures only.
TModifyPictureProc RotatePictureProc(int Tag);
// Tag 1 horizontally, 2 vertically; JPEG pictures only.
TModifyPictureProc FlipPictureProc(int Tag);
// Tag 1 JPEG, 2 BMP, 3 GIF, 4 PNG.
TModifyPictureProc FormatPictureProc(int Tag, TJpegQuality Quality);

// The picture commands of the browsers' menus: the resize asks its dialog
// first (nothing runs when it is cancelled); Modify is the browser's
// ModifySelectedPictures, called with the command's caption and step.
enum TPictureCommand { pcResize, pcRotate, pcFlip, pcFormat };
void RunPictureCommand(TPictureCommand Command, int Tag,
                       const std::function<void(const QString& Caption, const TModifyPictureProc& Proc)>& Modify);

// Puts the head's fields into a record of Table (a table of the head's
// fields, maybe fewer).
void SetHeadFields(IidaDataSource& Table, void* Rec, const TDocumentSiteRec& Head);

// Rewrites the address of one web-link document with the address Ask
// gives for the stored one; a cancelled Ask (false) answers psAbort.
TPictureStepResult EditWebLinkDocument(const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head,
                                       const QString& Caption, const QString& QuestionTable,
                                       const std::function<bool(QString& Address)>& Ask);

// The address of a web-link content ("URL=" of its lines), and the content
// with the address replaced.
QString WebLinkAddress(const QByteArray& Content);
QByteArray WebLinkWithAddress(const QByteArray& Content, const QString& Address);
