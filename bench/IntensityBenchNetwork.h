#pragma once
// What the intensity-import benchmarks share: the generated network (section
// i runs from node i to node i + 1, every fifth stored the other way round)
// and the delimited file of both directions of each section's traffic.
#include "BenchSize.h"

#include <QByteArray>
#include <QtGlobal>

#include <utility>

// The sections: INTENSITYBENCH_SECTIONS (the dialog's benchmark gives its
// own count to the controller's runs), or the benchmark's size.
inline int IntensitySections()
{
    const int given = qEnvironmentVariableIntValue("INTENSITYBENCH_SECTIONS");
    return given > 0 ? given : BenchSize(20000, 200);
}

// The stored first and second node of section I.
inline std::pair<int, int> IntensitySectionNodes(int I)
{
    return I % 5 == 0 ? std::pair{I + 1, I} : std::pair{I, I + 1};
}

// The file: for each section the line of its direction from node i to i + 1
// and the line back, the total of the first in column 13, of the second in
// column 14, the cars of both in column 7.
inline QByteArray IntensityFileText(int Sections)
{
    QByteArray text;
    for (int i = 1; i <= Sections; ++i) {
        const QByteArray a = QByteArray::number(i), b = QByteArray::number(i + 1);
        const QByteArray n = QByteArray::number(i % 900 + 100);
        text += a + ";" + b + ";;;;;" + n + ";" + n + ";x;3;x;4;" + n + "\n";
        text += b + ";" + a + ";;;;;" + n + ";7;x;5;x;6;;" + n + "\n";
    }
    return text;
}

// The condition on a sections table's rows that carry the cars of both
// directions: every section's once the whole file is in.
inline const char* IntensityBothDirectionsSql()
{
    return " WHERE Osobni1 > 0 AND Osobni2 > 0";
}
