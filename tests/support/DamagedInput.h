#pragma once
// For the tables of damaged input files: a case that runs too long ends the
// process with its name (an endless loop is a fault like a crash); the files
// on disk; who reads a file without the read right.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <unistd.h>

namespace karbo::test {

class TCaseWatch
{
public:
    explicit TCaseWatch(std::string Name, int Seconds = 60)
        : FName(std::move(Name)), FThread([this, Seconds] {
              std::unique_lock<std::mutex> lock(FMutex);
              if (!FDone.wait_for(lock, std::chrono::seconds(Seconds), [this] { return FOver; })) {
                  std::fprintf(stderr, "case %s still runs after %d s: an endless loop\n", FName.c_str(), Seconds);
                  std::fflush(stderr);
                  std::abort();
              }
          })
    {
    }
    ~TCaseWatch()
    {
        {
            const std::lock_guard<std::mutex> lock(FMutex);
            FOver = true;
        }
        FDone.notify_all();
        FThread.join();
    }
    TCaseWatch(const TCaseWatch&) = delete;
    TCaseWatch& operator=(const TCaseWatch&) = delete;

private:
    std::string FName;
    std::mutex FMutex;
    std::condition_variable FDone;
    bool FOver = false;
    std::thread FThread;
};

// The bytes of a file; none for one that cannot be read.
inline QByteArray DamagedFileBytes(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void WriteDamagedFile(const QString& Path, const QByteArray& Bytes)
{
    QFile f(Path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

// Root reads a file whatever its rights say.
inline bool RootReadsAll() { return ::geteuid() == 0; }

} // namespace karbo::test
