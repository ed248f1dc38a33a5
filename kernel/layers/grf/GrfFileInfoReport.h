#pragma once
// The statistics page of a graphic file, shared by the layers that attach
// graphic files: the heading, one table row per kind and level of the file's
// statistics (count, extent in metres, greatest width) with the total row,
// when they were computed and updated, and the table's date from the
// application server.
#include <QString>
#include <memory>

class IGrfSystemInfo;
class IObjLevels;
class THtmlReport;

void AddGrfFileInfo(THtmlReport& Report, const QString& Database, const QString& TableName, const IObjLevels& Levels,
                    const std::shared_ptr<IGrfSystemInfo>& Info);
