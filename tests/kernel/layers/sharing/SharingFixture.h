#pragma once
// The sharings over real stores: the template world (its configuration
// database holds SfgInfo, its template manager the input masks) and helpers
// that write and read the table's rows.
#include "kernel/layers/sharing/SgfDefinition.h"
#include "kernel/layers/sharing/SgfInfoFile.h"
#include "support/ScriptedMessages.h"
#include "support/TemplateWorld.h"

#include <gtest/gtest.h>

namespace sharingtest {

inline QString u(const char* s)
{
    return QString::fromUtf8(s);
}

inline TSgfInfo Row(const QString& Name, bool Use, const IMapCfgStoragePtr& Def = nullptr)
{
    return TSgfInfo{Name, Use, Def ? TSgfInfoFile::DefinitionStream(Def) : nullptr};
}

inline QStringList Names(const TSgfInfoArray& Rows)
{
    QStringList names;
    for (const TSgfInfo& r : Rows)
        names << r.SharingName;
    return names;
}

class SharingTest : public testing::Test
{
protected:
    karbo::test::TTemplateWorld World;

    TSgfInfoArray StoredRows()
    {
        TIdaError error;
        TSgfInfoArray rows;
        const TSgfInfoFilePtr file = TSgfInfoFile::Open(true, error);
        EXPECT_TRUE(file) << IdaErrorToStr(error).toStdString();
        if (file) {
            EXPECT_TRUE(file->ReadAll(rows));
            file->Close();
        }
        return rows;
    }

    bool WriteRows(const TSgfInfoArray& Rows)
    {
        TIdaError error;
        const TSgfInfoFilePtr file = TSgfInfoFile::Open(true, error);
        if (!file)
            return false;
        const bool ok = file->WriteAll(Rows);
        file->Close();
        return ok;
    }
};

} // namespace sharingtest
