#pragma once
// What the views benchmarks share: the process's memory, and files written for a benchmark's
// input into a folder removed at exit.

#include <malloc.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

// Resident memory of the process in bytes.
inline double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096;
}

// Heap in use, in bytes.
inline double HeapBytes() {
    return static_cast<double>(mallinfo2().uordblks);
}

inline QTemporaryDir& Scratch() {
    static QTemporaryDir dir;
    return dir;
}

inline std::string WriteScratch(const std::string& name, const std::string& text) {
    const std::string path = Scratch().filePath(QString::fromStdString(name)).toStdString();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}
