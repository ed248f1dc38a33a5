// Every table definition of the cadastre written out as one text: for each
// table its name, caption, fields (name, type, size, mode, caption; the long
// lists and the short ones), indexes, predefined browser columns, and what a
// real store reports after the table was created from those definitions and
// reopened as it is stored. The text is compared with the recorded list in
// CadastreDefinitions.txt, so that a change to how the definitions are
// written down cannot change a name, a caption, an order, a type or a key
// that stored tables and saved settings carry.
#include "CadastreFixture.h"

#include "kernel/layers/parcels/AreaParFile.h"
#include "kernel/layers/parcels/JpvBrwFile.h"

#include <QDir>
#include <QFile>

namespace cadastredefinitionstest {

namespace {

// Enum values are written as their numbers, so renumbering a type or mode changes this text even
// when the names stay. The old name is written just for a field that has one, which keeps the
// other lines free of an empty "old=".
QString FieldText(const TidaField& f)
{
    // The last call passes both texts at once, so a percent sign in the caption cannot be taken
    // for the marker of the old name.
    return QStringLiteral("  field %1 type=%2 size=%3 mode=%4 caption=\"%5\"%6\n")
        .arg(f.Name)
        .arg(int(f.DataType))
        .arg(f.DataSize)
        .arg(int(f.Mode))
        .arg(f.Caption, f.OldName.isEmpty() ? QString() : QStringLiteral(" old=") + f.OldName);
}

QString IndexText(const TidaIndex& i)
{
    // The three texts go in with one call, so none of them is searched for markers of the others.
    // The flags follow as numbers.
    return QStringLiteral("  index %1 on \"%2\" caption=\"%3\" primary=%4 unique=%5 case=%6 desc=%7\n")
        .arg(i.Name, i.Definition, i.Caption)
        .arg(int(i.Primary))
        .arg(int(i.Unique))
        .arg(int(i.CaseSensitive))
        .arg(int(i.Descending));
}

QString ColumnText(const TWizardField& c)
{
    // Each arg() fills the lowest marker still left, so the calls must stay in the order of the
    // numbers. Two-digit markers such as %10 are read whole, not as %1 and a zero.
    return QStringLiteral("  column %1 type=%2 params=\"%3\" visible=%4 index=\"%5\" default=%6 search=\"%7\" "
                          "width=%8 align=%9 agr=%10 pos=%11 ro=%12 find=%13 clip=%14 prefix=\"%15\"\n")
        .arg(c.Name)
        .arg(int(c.DataType))
        .arg(c.Params)
        .arg(int(c.Visible))
        .arg(c.LinkIndex)
        .arg(int(c.DefaultIndex))
        .arg(c.SearchConst)
        .arg(c.Width)
        .arg(int(c.Alignment))
        .arg(int(c.Agregation))
        .arg(c.Position)
        .arg(int(c.ReadOnly))
        .arg(int(c.Find))
        .arg(int(c.Clip))
        .arg(c.TablePrefix);
}

// The overloads are picked by the list's type and write the entries in list order, so a mere
// reordering shows up as well. The count in the heading makes an added or dropped entry differ
// there first. An empty list gives just the heading with (0).
QString Section(const QString& Title, const TidaFields& Fields)
{
    // arg() works on the literal alone, before it is joined to Title, so a percent sign in a title
    // stays as it is.
    QString s = Title + QStringLiteral(" (%1)\n").arg(Fields.size());
    for (const TidaField& f : Fields)
        s += FieldText(f);
    return s;
}

QString Section(const QString& Title, const TidaIndices& Indexes)
{
    QString s = Title + QStringLiteral(" (%1)\n").arg(Indexes.size());
    for (const TidaIndex& i : Indexes)
        s += IndexText(i);
    return s;
}

QString Section(const QString& Title, const TWizardFields& Columns)
{
    QString s = Title + QStringLiteral(" (%1)\n").arg(Columns.size());
    for (const TWizardField& c : Columns)
        s += ColumnText(c);
    return s;
}

class CadastreDefinitions : public CadastreStore
{
protected:
    // The table created on the store with the stored fields of Fields and
    // with Indexes, reopened without definitions: what the store kept.
    QString Stored(const QString& Name, const TidaFields& Fields, const TidaIndices& Indexes)
    {
        // Fields of another mode than fmData are not created in the store, the same choice that
        // CreateBlock() of the fixture makes. They still appear in the sections written from the
        // definitions.
        TidaFields stored;
        for (const TidaField& f : Fields)
            if (f.Mode == fmData)
                stored << f;
        // One table type and version serve for all these tables, so differences between their
        // stored sections come from the definitions.
        const TidaTableInfo info = TidaTableInfo::Make(ftISKN, TVersion::Make(5, 5), 0);
        // A failure is returned as text instead of stopping, so the rest of the list is still
        // written. The test searches for these two messages at its end.
        if (!Ida->TableCreate(Session, Db, Name, QString(), stored, Indexes, info, false, QString()))
            return QStringLiteral("  not created: ") + Ida->GetLastErrorText() + u'\n';
        IidaTablePtr t = Ida->TableOpen(Session, Db, Name, QString());
        if (!t)
            return QStringLiteral("  not reopened: ") + Ida->GetLastErrorText() + u'\n';
        // Both lists come from the reopened table and not from the arguments, so whatever the
        // store changes or drops becomes visible here.
        QString s = Section(QStringLiteral(" stored fields"), t->GetFieldList()) +
                    Section(QStringLiteral(" stored indexes"), t->GetIndexList());
        t->Close();
        return s;
    }

    QString Dump()
    {
        QString s;
        // The range takes in both ends. A block added outside it would leave the number of "block"
        // lines short of IsknBlockCount, which the test checks.
        for (int b = btKATUZE; b <= btRJPV; ++b) {
            const tBlockType block = tBlockType(b);
            const QString name = BlockTypeToStr(block);
            s += QStringLiteral("block %1 %2 \"%3\"\n").arg(b).arg(name, BlockTypeCaption(block));
            // The version argument selects the list: IsknLongListVersion gives the long one, one
            // less the short one.
            const TidaFields longList = GetIsknFields(uint8_t(b), IsknLongListVersion);
            const TidaFields shortList = GetIsknFields(uint8_t(b), IsknLongListVersion - 1);
            s += Section(QStringLiteral(" fields"), longList);
            // A missing "short fields" section means that both lists are equal. The same holds
            // below for "table fields", which are compared with the short list.
            if (shortList != longList)
                s += Section(QStringLiteral(" short fields"), shortList);
            if (GetIsknTableFields(uint8_t(b), false) != shortList)
                s += Section(QStringLiteral(" table fields"), GetIsknTableFields(uint8_t(b), false));
            // Skipping as many fields as the short list has leaves what the select option appends.
            // This relies on the added fields standing at the end.
            s += Section(QStringLiteral(" table fields with select"), GetIsknTableFields(uint8_t(b), true).mid(
                                                                            shortList.size()));
            s += Section(QStringLiteral(" indexes"), GetIsknIndexes(uint8_t(b)));
            s += Section(QStringLiteral(" columns"), GetIsknColumns(block));
            s += Stored(name, GetIsknTableFields(uint8_t(b), false), GetIsknIndexes(uint8_t(b)));
        }
        // The 31 in the title is fixed text while the list follows OpSubBaseFieldCount, so a
        // changed constant shows in the count that Section() adds.
        s += Section(QStringLiteral("OPSUB of 31 fields: fields"), GetOpsubFields(OpSubBaseFieldCount));
        s += Section(QStringLiteral("OPSUB of 31 fields: columns"), GetOpsubColumns(OpSubBaseFieldCount));
        s += Section(QStringLiteral("OPSUB of 34 fields: fields"), GetOpsubFields(34));
        s += Section(QStringLiteral("OPSUB of 34 fields: columns"), GetOpsubColumns(34));
        s += Section(QStringLiteral("select column"), TWizardFields{SelectColumn()});

        // This table is reached by its name and not by a block number, so the loop above does not
        // write it.
        const QString typ = QStringLiteral("TYP_PARCELY");
        s += QStringLiteral("table %1\n").arg(typ);
        s += Section(QStringLiteral(" fields"), GetIsknTableFieldsByName(typ, true));
        s += Section(QStringLiteral(" indexes"), GetIsknTableIndexesByName(typ));
        s += Stored(typ, GetIsknTableFieldsByName(typ, false), GetIsknTableIndexesByName(typ));

        // The lists are declared inside the loop, so each kind starts with empty ones whatever the
        // getters do with earlier content.
        for (const tJpvObject k : {joPAR, joBUD, joJED}) {
            TidaFields fields;
            TidaIndices indexes;
            TWizardFields columns;
            GetJpvFields(k, fields);
            GetJpvIndices(k, indexes);
            GetJpvWizardFields(k, columns);
            s += QStringLiteral("table %1 kind \"%2\" suffix %3 record size %4\n")
                     .arg(GetJpvTableName(k), JpvObjectToStr(k), GetJpvTableSuffix(k))
                     .arg(GetJpvRecordSize(k));
            s += Section(QStringLiteral(" fields"), fields);
            s += Section(QStringLiteral(" indexes"), indexes);
            s += Section(QStringLiteral(" columns"), columns);
            s += Stored(GetJpvTableName(k), fields, indexes);
        }

        s += QStringLiteral("table %1\n").arg(PlotLstTableName);
        s += Section(QStringLiteral(" fields"), PlotLstFields());
        s += Section(QStringLiteral(" indexes"), PlotLstIndices());
        s += Section(QStringLiteral(" columns"), PlotLstColumns());
        s += Stored(PlotLstTableName, PlotLstFields(), PlotLstIndices());
        s += QStringLiteral("table %1\n").arg(PlotBrwTableName);
        s += Section(QStringLiteral(" fields"), PlotBrwFields());
        s += Section(QStringLiteral(" indexes"), PlotBrwIndices());
        s += Section(QStringLiteral(" columns"), PlotBrwColumns());
        s += Stored(PlotBrwTableName, PlotBrwFields(), PlotBrwIndices());
        s += QStringLiteral("table of a plot selection\n");
        s += Section(QStringLiteral(" fields"), SelectPlotFields());
        s += Section(QStringLiteral(" indexes"), SelectPlotIndices());
        // The name is given here just so that the table can be created. It has to differ from the
        // other names, as the tables stay side by side in one database.
        s += Stored(QStringLiteral("SelectPlot"), SelectPlotFields(), SelectPlotIndices());
        s += QStringLiteral("table of the parts of parcels in an area\n");
        s += Section(QStringLiteral(" fields"), tAreaParFile::Fields());
        s += Section(QStringLiteral(" indexes"), tAreaParFile::Indices());
        s += Stored(QStringLiteral("AreaPar"), tAreaParFile::Fields(), tAreaParFile::Indices());
        return s;
    }
};

TEST_F(CadastreDefinitions, EveryTableAsTheStoreGetsItIsTheRecordedOne)
{
    const QString path = QStringLiteral(KARBO_SOURCE_TREE "/tests/kernel/layers/parcels/CadastreDefinitions.txt");
    QFile golden(path);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly)) << path.toStdString();
    // The file is read without text translation, so recorded lines ending in a carriage return
    // would differ from the first line on.
    const QStringList expected = QString::fromUtf8(golden.readAll()).split(u'\n');
    const QString text = Dump();
    const QStringList got = text.split(u'\n');
    // The whole list is written out in the folder the test runs in, to be
    // compared with the recorded one line by line.
    const QString actualPath = QDir::current().filePath(QStringLiteral("CadastreDefinitions.actual.txt"));
    // Written before the comparison, because ASSERT_EQ leaves the test at the first difference. If
    // the file cannot be opened, the comparison still runs.
    QFile actual(actualPath);
    if (actual.open(QIODevice::WriteOnly | QIODevice::Truncate))
        actual.write(text.toUtf8());
    // It stops at the first difference, since one inserted line shifts those after it. The bound
    // is the shorter list, so neither is read past its end.
    for (qsizetype i = 0; i < std::min(expected.size(), got.size()); ++i)
        ASSERT_EQ(got[i].toStdString(), expected[i].toStdString())
            << "line " << i + 1 << " of " << actualPath.toStdString();
    // Catches the case the loop cannot see, where one list is merely the beginning of the other.
    EXPECT_EQ(got.size(), expected.size()) << actualPath.toStdString();
    // The list covers every block and table it names.
    EXPECT_EQ(text.count(QStringLiteral("\nblock ")) + (text.startsWith(QStringLiteral("block ")) ? 1 : 0),
              IsknBlockCount);
    // The comparison alone would pass if the recorded list itself contained these messages, so
    // they are ruled out separately.
    EXPECT_FALSE(text.contains(QStringLiteral("not created"))) << actualPath.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("not reopened"))) << actualPath.toStdString();
}

} // namespace

} // namespace cadastredefinitionstest
