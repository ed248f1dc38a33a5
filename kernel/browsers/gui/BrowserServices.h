#pragma once
// What the browser forms use of the thread's service registry and of the
// program's record counter, behind plain functions: the registry's headers
// and the grid's declare enumeration values of the same name, so no source
// file includes both.
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaIntf.h"

#include <QString>
#include <functional>

// The user's desktop storage of the configuration manager; null without one.
IMapCfgStoragePtr BrowserUserStore();

// Starts a count of Source's table with its active index and filters; Id
// gets the request (0 when no counter is installed). OnRange runs in the
// counter's worker with the worker's own data source.
void BrowserCounterStart(int& Id, const IidaDataSourcePtr& Source,
                         const std::function<void(const IidaDataSourcePtr& DataSource)>& OnRange);
// Drops the request; 0 is none.
void BrowserCounterStop(int Id);
// The texts of the request: the count and the count under the user's filter.
void BrowserCounterResult(int Id, QString& RecordCount, QString& FiltredRecordCount);
// A count text of the counter ("1 500", "1\u00a0500") as a number; 0 when it
// is none ("???", "err", empty), with Known telling which.
int BrowserCountValue(QString Text, bool* Known = nullptr);
// The name under which the user's filter is applied ("BrBase").
QString BrowserUserFilterName();

// The table of the common settings templates ("Template" in the template
// module's database), opened as the template manager opens it. Null when it
// cannot be: Database and Error say what failed.
IidaTablePtr BrowserOpenTemplateTable(QString& Database, TIdaError& Error);
// The name of a user of the system administration; empty when unknown.
QString BrowserUserName(uint32_t User);
// Whether the logged-in user holds the right (false without rights).
bool BrowserHasRight(const QString& RightName);
// The text of a code of a code book of the database tools; false (Text
// untouched) without the code book's manager or when it fails.
bool BrowserCodeBookText(const QString& CodeBookName, int64_t Code, QString& Text);
// The code of a code book's text; false when none is found.
bool BrowserCodeBookSearch(const QString& CodeBookName, const QString& Text, int64_t& Code);
