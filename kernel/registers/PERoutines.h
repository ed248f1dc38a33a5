#pragma once
// The asset register's routines: the database its tables lie in, the lock
// key of a history record and the text that names one in messages.
#include "kernel/base/GrfIdt.h"
#include "kernel/registers/PETypes.h"

#include <QString>
#include <cstdint>
#include <memory>

// The database of the graphic-file layer's work file, asked with the
// layer's messages unless ShowMsg is false; empty without a work file.
void PEDatabaseName(QString& Name, bool ShowMsg = true);
// The same database as the layer knows it, without the work file being
// opened: what a command's enabled test may ask at every refresh.
QString PEKnownDatabaseName();
// The ELF hash of "kind\level\specif\number\order" in the ANSI code page.
uint32_t PEHistoryKey(const TPEHistoryRec& Rec, int32_t Order);
// The identifier's text, "/" and the order.
void PEHistoryRecName(const TGrfIdt& Idt, int32_t Order, QString& Name);

class ICodeFile;
class IPECodeFile;
// The GINIS code books and the register's code lists of the work file's
// database, each failure shown as its open error; null where it failed.
void PEOpenCodeFiles(std::shared_ptr<IPECodeFile>& CodeFile, std::shared_ptr<ICodeFile>& TitleDeedFile);
