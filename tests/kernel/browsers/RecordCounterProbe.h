#pragma once
// What the record counter's tests ask of a counter: its requests' texts and
// the end of its workers, as the browser forms read them from their timer.
#include "kernel/browsers/RecordCounter.h"
#include "kernel/ida/IdaRoutines.h"

#include <QElapsedTimer>

#include <chrono>
#include <thread>
#include <utility>

namespace karbo::test {

// The counted table of the tests: a number of its own and a name per record.
inline const TidaFields& CounterFields()
{
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make("Id", "", idaAutoInc, 0, fmData, "Číslo"),
        TidaField::Make("Num", "", idaInt32, 0, fmData, "Pořadí"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Jméno"),
    });
    return fields;
}

inline TidaFilter CounterFilter(const QString& Name, const QString& Definition)
{
    TidaFilter f;
    f.Name = Name;
    f.Definition = Definition;
    return f;
}

// Until every worker of Counter has ended; false after Ms.
inline bool WaitForCounterWorkers(TRecordCounter& Counter, int Ms)
{
    QElapsedTimer timer;
    timer.start();
    while (Counter.RunningWorkers() > 0) {
        if (timer.elapsed() > Ms)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// The count and the filtered count of the request Id.
inline std::pair<QString, QString> CounterTexts(TRecordCounter& Counter, int Id)
{
    std::pair<QString, QString> r;
    Counter.Result(Id, r.first, r.second);
    return r;
}

} // namespace karbo::test
